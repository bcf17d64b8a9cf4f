// What the plug-in modules share, checked on each class of the build as
// loaded by a host: registration, the library calls of creation and
// destruction, the device event outputs, the failure texts of the messages
// that are one library call and the getters' answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "devobj_docs.h"
#include "host_control.h"
#include "quorbit_classes.h"
#include "quorbitsim.h"
#include "session.h"
#include "text.h"

using qtest::Lines;
using qtest::Session;

namespace {

class PluginTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        qtest::load_plugins();
        qlib::reset();
    }
    void TearDown() override { EXPECT_EQ(qhost::sysmem_live(), 0); }

    const std::string& cls() const { return GetParam(); }
};

// The argument type codes a row's form registers its message with.
std::vector<short> types_of(const devobj_message& row) {
    std::vector<short> types;
    for (const short* t = row.form->types; *t != A_NOTHING; t++)
        types.push_back(*t);
    return types;
}

TEST_P(PluginTest, RegistersCommonMessagesThenStartAndStopThenAttributes) {
    t_class* c = qhost::find_class(cls());
    ASSERT_NE(c, nullptr);
    std::vector<qhost::MethodInfo> methods = qhost::class_methods(c);
    std::vector<devobj_message> rows(devobj_common_messages().begin(),
                                     devobj_common_messages().end());
    rows.insert(rows.end(), devobj_run_messages().begin(), devobj_run_messages().end());
    ASSERT_GE(methods.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); i++) {
        EXPECT_EQ(methods[i].name, rows[i].name) << "position " << i + 1;
        EXPECT_EQ(methods[i].types, types_of(rows[i])) << methods[i].name;
    }
    EXPECT_EQ(rows.back().name, std::string("stop"));

    std::vector<std::string> attrs;
    for (const qhost::AttrInfo& a : qhost::class_attrs(c))
        attrs.push_back(a.name);
    EXPECT_EQ(attrs, (std::vector<std::string>{"serialnumber", "channel", "hubport", "ishubport",
                                               "remote", "local", "verbose"}));
}

TEST_P(PluginTest, AssistDescribesTheInletAndOutletsAndIsNoMessage) {
    Session s;
    s.run("new a " + cls());
    t_object* a = s.object("a");
    EXPECT_EQ(qhost::assist(a, ASSIST_INLET, 0), devobj_inlet_description(0));
    EXPECT_EQ(qhost::assist(a, ASSIST_OUTLET, 0), devobj_outlet_description(0));
    EXPECT_EQ(qhost::assist(a, ASSIST_OUTLET, 1), devobj_outlet_description(1));
    // Codes as the host passes them: a long, 7 being no code of its own.
    const std::pair<long, long> nothing_there[] = {
        {ASSIST_INLET, 1}, {ASSIST_OUTLET, 2}, {ASSIST_OUTLET, -1}, {7, 0}};
    for (const auto& [message, index] : nothing_there)
        EXPECT_EQ(qhost::assist(a, message, index), "") << message << " " << index;
    // The host calls assist itself: a patch cannot send it.
    for (const qhost::MethodInfo& m : qhost::class_methods(qhost::find_class(cls())))
        EXPECT_NE(m.name, "assist");
    EXPECT_EQ(qhost::send(a, "assist", 0, nullptr), qhost::SendResult::not_understood);
}

TEST_P(PluginTest, CreationAndDestructionCallTheLibraryInOrder) {
    Session s(true);
    const std::string n = cls();
    const Lines expected = qtest::creation_trace(n);
    // After the open the object installs a handler for each value event the
    // library has for its channel type.
    Lines handlers;
    for (const std::string& f : qlib::library_functions())
        if (f.starts_with(n + "_setOn") && f.ends_with("Handler"))
            handlers.push_back("lib " + f + " a");
    const Lines got = s.run("new a " + n);
    ASSERT_EQ(got.size(), expected.size() + handlers.size() + 1) << ::testing::PrintToString(got);
    EXPECT_EQ(Lines(got.begin(), got.begin() + expected.size()), expected);
    Lines installed(got.begin() + expected.size(), got.end() - 1);
    std::sort(installed.begin(), installed.end());
    std::sort(handlers.begin(), handlers.end());
    EXPECT_EQ(installed, handlers);
    EXPECT_EQ(got.back(), "a[0] attach");
    // Destruction deletes the handle without closing it first.
    EXPECT_EQ(s.run("free a"), (Lines{"lib " + n + "_delete a"}));
}

TEST_P(PluginTest, DeviceEventsAreOutputWhetherStartedOrNot) {
    Session s;
    s.run("new a " + cls());
    EXPECT_EQ(s.run("sim detach a\nsim attach a\nsim error a 9 \"brown out on the hub\""),
              (Lines{"a[0] detach", "a[0] attach", "a[1] errorevent 9 \"brown out on the hub\""}));
    EXPECT_EQ(s.run("a start\nsim error a -3 overheat\nsim detach a\na stop\nsim attach a"),
              (Lines{"a[1] errorevent -3 overheat", "a[0] detach", "a[0] attach"}));
}

// Every message that is one library call of the function of its own name, of
// the class or common to all (the getters, the setters, the commands), posts
// a refusal as its name and "failed" with the library's detail.
TEST_P(PluginTest, EveryOneCallMessagePostsItsFailureWithTheLibraryDetail) {
    Session s;
    s.run("new a " + cls());
    const std::vector<std::string> functions = qlib::library_functions();
    const auto library_function = [&](const std::string& message) -> std::string {
        for (const std::string& f : {cls() + "_" + message, "Quorbit_" + message})
            if (std::find(functions.begin(), functions.end(), f) != functions.end())
                return f;
        return "";
    };
    for (const qhost::MethodInfo& m : qhost::class_methods(qhost::find_class(cls()))) {
        const std::string function = library_function(m.name);
        SCOPED_TRACE(m.name);
        if (m.name.starts_with("get")) {
            ASSERT_NE(function, "") << "a getter without its library function";
        }
        if (function.empty() || m.types.size() > 1 ||
            (m.types.size() == 1 && m.types[0] == A_GIMME))
            continue;
        const std::string argument = m.types.empty()         ? ""
                                     : m.types[0] == A_LONG  ? " 1"
                                     : m.types[0] == A_FLOAT ? " 1."
                                                             : " x";
        EXPECT_EQ(s.run("sim fail " + function + " 0x05 \"bus reset in progress\"\na " + m.name +
                        argument),
                  (Lines{"error a: " + m.name + " failed: bus reset in progress"}));
    }
    // Without a detail of the library's own the code is shown.
    EXPECT_EQ(s.run("sim fail Quorbit_getDeviceVersion 21\na getDeviceVersion"),
              (Lines{"error a: getDeviceVersion failed: 0x15"}));
}

// A value of the property's kind other than the one it holds, inside the
// bounds that its Min and Max properties give, as a script writes it.
std::string other_value(QuorbitHandle h, const std::string& property, const qlib::Value& now) {
    qlib::Value min;
    qlib::Value max;
    const bool bounded = qlib::get_property(h, "Min" + property, &min).empty() &&
                         qlib::get_property(h, "Max" + property, &max).empty();
    auto number = [](const qlib::Value& v) {
        return v.kind == qlib::Value::Kind::real ? v.real : static_cast<double>(v.i);
    };
    switch (now.kind) {
    case qlib::Value::Kind::integer:
        if (bounded)
            return std::to_string((min.i + max.i) / 2 == now.i ? min.i : (min.i + max.i) / 2);
        return std::to_string(now.i == 0 ? 1 : now.i - 1);
    case qlib::Value::Kind::real:
        if (bounded)
            return qsim::format_float(number(min) + (number(max) - number(min)) / 4);
        return qsim::format_float(now.real + 0.5);
    case qlib::Value::Kind::text:
        return "walked";
    case qlib::Value::Kind::enumeration:
        for (const std::string& type : qlib::enum_types()) {
            const auto values = qlib::enum_values(type);
            const bool of_type = std::any_of(values.begin(), values.end(),
                                             [&](const auto& v) { return v.first == now.text; });
            for (const auto& [name, value] : values)
                if (of_type && name != now.text)
                    return name;
        }
        break;
    }
    ADD_FAILURE() << property << " has no other value";
    return "";
}

// Every getter message of the class answers the value that sim set gave its
// property, and sim get shows the same; the states the library keeps itself
// are refused by sim set and shown as the getter answers them.
TEST_P(PluginTest, EveryGetterAnswersWhatSimSetGaveItsProperty) {
    Session s;
    s.run("new a " + cls());
    const QuorbitHandle h = s.handle("a");
    ASSERT_NE(h, nullptr);
    std::vector<std::string> known = qlib::property_names(h, false);
    std::vector<std::string> walked;
    for (const qhost::MethodInfo& m : qhost::class_methods(qhost::find_class(cls()))) {
        if (m.name.rfind("get", 0) != 0 || m.name == "getLibraryVersion")
            continue;
        const std::string property = m.name.substr(3);
        SCOPED_TRACE(property);
        ASSERT_EQ(std::count(known.begin(), known.end(), property), 1);
        qlib::Value now;
        ASSERT_EQ(qlib::get_property(h, property, &now), "");
        std::string value;
        if (property == "Attached" || property == "IsOpen" || property == "IsChannel") {
            const Lines refused = s.run_failing("sim set a " + property + " 0");
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_NE(refused[0].find(property + " is a state the library keeps itself"),
                      std::string::npos)
                << refused[0];
            value = std::to_string(now.i);
        } else {
            value = other_value(h, property, now);
            EXPECT_EQ(s.run("sim set a " + property + " " + value), Lines{});
        }
        const Lines reply = s.run("a " + m.name);
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0].rfind("a[0] ", 0), 0u) << reply[0];
        EXPECT_EQ(reply[0].substr(reply[0].rfind(' ') + 1), value) << reply[0];
        EXPECT_EQ(s.run("sim get a " + property), Lines{"sim: a " + property + " " + value});
        walked.push_back(property);
    }
    // Every property of the channel has its getter message.
    std::sort(known.begin(), known.end());
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, known);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PluginTest,
                         ::testing::ValuesIn(std::vector<std::string>(std::begin(quorbit_classes),
                                                                      std::end(quorbit_classes))));

// One host process holds every class, each answering for its own channel
// type.
TEST(PluginsTogether, EveryClassLivesInOneHost) {
    qtest::load_plugins();
    qlib::reset();
    Session s;
    std::set<std::string> channel_classes;
    for (std::size_t i = 0; i < std::size(quorbit_classes); i++) {
        // Not "o" + std::to_string(i): gcc's -O3 -Wrestrict misreads that.
        std::string o = "o";
        o += std::to_string(i);
        SCOPED_TRACE(quorbit_classes[i]);
        EXPECT_EQ(s.run("new " + o + " " + quorbit_classes[i]), (Lines{o + "[0] attach"}));
        qlib::Value cls;
        ASSERT_EQ(qlib::get_property(s.handle(o), "ChannelClass", &cls), "");
        EXPECT_EQ(s.run(o + " getChannelClass"), (Lines{o + "[0] channelClass " + cls.text}));
        EXPECT_TRUE(channel_classes.insert(cls.text).second) << "two classes open " << cls.text;
        for (std::size_t k = 0; k < i; k++)
            EXPECT_NE(qhost::find_class(quorbit_classes[i]), qhost::find_class(quorbit_classes[k]));
    }
}

// The enumeration whose names include name, and its values; empty for none.
std::pair<std::string, std::vector<std::pair<std::string, int32_t>>>
enumeration_of(const std::string& name) {
    for (const std::string& type : qlib::enum_types()) {
        auto values = qlib::enum_values(type);
        for (const auto& v : values)
            if (v.first == name)
                return {type, values};
    }
    return {};
}

// Every enumerated setter row of every class: a name that is no value of any
// type reaches the library as -1, whose refusal is posted with the library's
// detail; a name of another type, which would convert to a valid value, is
// refused unsent.
TEST_P(PluginTest, EnumeratedSettersPassAnUnknownNameOnAndRefuseANameOfAnotherType) {
    Session s;
    s.run("new a " + cls() + "\ntrace on");
    const QuorbitHandle h = s.handle("a");
    int tried = 0;
    for (const qhost::MethodInfo& m : qhost::class_methods(qhost::find_class(cls()))) {
        qlib::Value now;
        if (!m.name.starts_with("set") || m.types != std::vector<short>{A_SYM} ||
            !qlib::get_property(h, m.name.substr(3), &now).empty() ||
            now.kind != qlib::Value::Kind::enumeration)
            continue;
        SCOPED_TRACE(m.name);
        const auto found = enumeration_of(now.text);
        const std::string& type = found.first;
        ASSERT_FALSE(type.empty()) << now.text;
        // A name of another type whose value is one of this type's.
        std::string other;
        for (const std::string& t : qlib::enum_types())
            for (const auto& named : qlib::enum_values(t))
                if (t != type && other.empty() &&
                    std::any_of(found.second.begin(), found.second.end(),
                                [&](const auto& v) { return v.second == named.second; }))
                    other = named.first;
        ASSERT_FALSE(other.empty());
        const std::string function = cls() + "_" + m.name;
        EXPECT_EQ(s.run("a " + m.name + " nosuchname"),
                  (Lines{"lib " + function + " a -1",
                         "error a: " + m.name + " failed: -1 is no value of " + type}));
        EXPECT_EQ(s.run("a " + m.name + " " + other),
                  (Lines{"error a: " + m.name + " failed: " + other + " is no value of " + type}));
        tried++;
    }
    // As many as the library has setters of the channel's enumerated properties.
    int enumerated = 0;
    const std::vector<std::string> functions = qlib::library_functions();
    for (const std::string& property : qlib::property_names(h, false)) {
        qlib::Value v;
        const bool settable =
            std::count(functions.begin(), functions.end(), cls() + "_set" + property) +
                std::count(functions.begin(), functions.end(), "Quorbit_set" + property) >
            0;
        enumerated += settable && qlib::get_property(h, property, &v).empty() &&
                      v.kind == qlib::Value::Kind::enumeration;
    }
    EXPECT_EQ(tried, enumerated);
}

} // namespace

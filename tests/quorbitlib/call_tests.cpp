// The conventions every library call follows: the calling thread's last
// error, injected failures, the need of an attached device, range checks,
// the call trace, the common properties' values and the enumerations.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "lib_fixture.h"

namespace {

// The library fixture's helpers, by their own names.
using namespace qtest;
using Names = std::vector<std::string>;

// Holds the library to its conventions by calling the public C functions and comparing their
// effects with what the qlib control side reports or was told to do. One table of calls drives the
// tests of injected failures, tracing and the need of a device; the other tests take one
// convention each, on channels made through the qtest helpers. The usual path is to plant a
// failure, a property or a hook, make the call, check its return code, then read last_error().
// Planted failures, the range switch and the hooks take no handle, so they act on whichever
// channel calls next.
class CallTest : public qtest::LibraryTest {};

// Values handed to qlib::set_property, as a script's long, float or symbol.
qlib::Input integer(int64_t v) {
    // Fills just the one member, so the kind travels with the value. The 64-bit type lets a test
    // offer what a 32-bit property must refuse, such as 4294967296 for MaxHubPortSpeed.
    qlib::Input in;
    in.integer = v;
    return in;
}
qlib::Input real(double v) {
    qlib::Input in;
    in.real = v;
    return in;
}
qlib::Input symbol(std::string v) {
    // A symbol stands for plain text as well as for an enumeration's name: "bench" goes to
    // DeviceLabel, "DEVICE_ID_QL2100" to DeviceID.
    qlib::Input in;
    in.symbol = std::move(v);
    return in;
}

// One public function, called on a motor handle with values that an attached
// channel accepts.
struct Call {
    // Must be the function's exact public name: it is handed to fail_next, which refuses names it
    // does not know, and is compared with what the trace hook reports.
    const char* name;
    // True when the function answers QUORBIT_ENOTATTACHED on a handle that was never opened; false
    // when it must return QUORBIT_OK there.
    bool needs_device;
    // Gives back the bare return code. Whatever a getter reads is dropped, since the tests over
    // the table look at codes, errors and traces alone.
    std::function<QuorbitReturnCode(QuorbitHandle)> call;
};

// The name comes from the function's own token, so the two cannot drift apart. The type has to be
// the one the function writes through its pointer, or the row does not compile.
#define GETTER(fn, type, needs_device)                                                             \
    Call {                                                                                         \
#fn, needs_device, [](QuorbitHandle h) {                                                   \
            type value{};                                                                          \
            return fn(h, &value);                                                                  \
        }       \
    }
// The value is pasted into a lambda without captures, so it must be a constant expression such as
// 9600u or a literal text, and one that an attached motor channel accepts.
#define SETTER(fn, value, needs_device)                                                            \
    Call {                                                                                         \
#fn, needs_device, [](QuorbitHandle h) { return fn(h, value); }                            \
    }
// Passes a null handler and a null context, which the library must accept with or without a
// device.
#define HANDLER(fn)                                                                                \
    Call {                                                                                         \
#fn, false, [](QuorbitHandle h) { return fn(h, nullptr, nullptr); }                        \
    }

// The table is built on the first call and shared from then on. A new row has to return QUORBIT_OK
// on an open motor channel and, when it needs no device, on a handle that was never opened as
// well; Quorbit_open and Quorbit_close are held to this too, so opening an open channel and
// closing a closed one both succeed.
const std::vector<Call>& calls() {
    static const std::vector<Call> all = {
        {"Quorbit_getLibraryVersion", false,
         [](QuorbitHandle) {
             // The function takes no handle, so the lambda ignores the one it is given to fit the
             // common signature.
             const char* version = nullptr;
             return Quorbit_getLibraryVersion(&version);
         }},
        {"Quorbit_open", false, Quorbit_open},
        {"Quorbit_close", false, Quorbit_close},
        HANDLER(Quorbit_setOnAttachHandler),
        HANDLER(Quorbit_setOnDetachHandler),
        HANDLER(Quorbit_setOnErrorHandler),
        GETTER(Quorbit_getAttached, int32_t, false),
        GETTER(Quorbit_getIsOpen, int32_t, false),
        GETTER(Quorbit_getIsChannel, int32_t, true),
        GETTER(Quorbit_getIsLocal, int32_t, false),
        SETTER(Quorbit_setIsLocal, 1, false),
        GETTER(Quorbit_getIsRemote, int32_t, false),
        SETTER(Quorbit_setIsRemote, 0, false),
        GETTER(Quorbit_getServerName, const char*, true),
        SETTER(Quorbit_setServerName, "quorbit-bench", false),
        GETTER(Quorbit_getServerPeerName, const char*, true),
        GETTER(Quorbit_getServerHostname, const char*, true),
        GETTER(Quorbit_getServerUniqueName, const char*, true),
        GETTER(Quorbit_getChannel, int32_t, false),
        SETTER(Quorbit_setChannel, 0, false),
        GETTER(Quorbit_getChannelClass, Quorbit_ChannelClass, true),
        GETTER(Quorbit_getChannelClassName, const char*, true),
        GETTER(Quorbit_getChannelName, const char*, true),
        GETTER(Quorbit_getChannelSubclass, Quorbit_ChannelSubclass, true),
        GETTER(Quorbit_getDeviceClass, Quorbit_DeviceClass, true),
        GETTER(Quorbit_getDeviceClassName, const char*, true),
        GETTER(Quorbit_getDeviceID, Quorbit_DeviceID, true),
        GETTER(Quorbit_getDeviceLabel, const char*, true),
        SETTER(Quorbit_setDeviceLabel, "bench motor", true),
        GETTER(Quorbit_getDeviceName, const char*, true),
        GETTER(Quorbit_getDeviceSerialNumber, int32_t, false),
        SETTER(Quorbit_setDeviceSerialNumber, 682145, false),
        GETTER(Quorbit_getDeviceSKU, const char*, true),
        GETTER(Quorbit_getDeviceVersion, int32_t, true),
        GETTER(Quorbit_getIsHubPortDevice, int32_t, false),
        SETTER(Quorbit_setIsHubPortDevice, 0, false),
        GETTER(Quorbit_getHubPort, int32_t, false),
        SETTER(Quorbit_setHubPort, 0, false),
        GETTER(Quorbit_getHubPortCount, int32_t, true),
        GETTER(Quorbit_getHubPortSpeed, uint32_t, true),
        SETTER(Quorbit_setHubPortSpeed, 9600u, true),
        GETTER(Quorbit_getHubPortSupportsSetSpeed, int32_t, true),
        GETTER(Quorbit_getHubPortSupportsAutoSetSpeed, int32_t, true),
        GETTER(Quorbit_getMaxHubPortSpeed, uint32_t, true),
        GETTER(Quorbit_getWEFTDeviceSupportsSetSpeed, int32_t, true),
        GETTER(Quorbit_getWEFTDeviceSupportsAutoSetSpeed, int32_t, true),
        GETTER(Quorbit_getMaxWEFTDeviceSpeed, uint32_t, true),
        GETTER(Quorbit_getChannelPersistence, int32_t, true),
        SETTER(Quorbit_setChannelPersistence, 1, false),
    };
    return all;
}

#undef GETTER
#undef SETTER
#undef HANDLER

// Records the names of traced calls.
class TracedNames {
public:
    // The hook keeps a pointer to this object, so it has to be replaced or cleared before the
    // object goes out of scope. Each name is copied into a string, because the view it arrives in
    // is not the test's to keep.
    TracedNames() {
        qlib::set_trace_hook([this](std::string_view function, const std::vector<qlib::TraceArg>&) {
            names_.emplace_back(function);
        });
    }
    // Hands over the names recorded so far and leaves an empty list, so a second take would show
    // only later calls.
    Names take() { return std::exchange(names_, {}); }

private:
    Names names_;
};

// Each row is called twice: the first call meets the planted failure, the second finds it used up
// and succeeds.
TEST_F(CallTest, EveryFunctionCanBeMadeToFailOnceAndIsTracedUnderItsOwnName) {
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.name);
        // A new channel for each row keeps one row's effect from the next; after Quorbit_close,
        // for example, the rows that need a device would fail.
        qtest::Channel ch = qtest::motor();
        open_and_settle(ch.get());
        // Recording starts after the channel is open, so the calls made while opening it do not
        // appear among the two names expected below.
        TracedNames traced;

        // The detail carries the function's name, so an error left over from the row before cannot
        // pass for this one.
        ASSERT_TRUE(qlib::fail_next(c.name, QUORBIT_EBUSY, std::string("injected into ") + c.name));
        EXPECT_EQ(c.call(ch.get()), QUORBIT_EBUSY);
        const qtest::LastError e = last_error();
        EXPECT_EQ(e.code, QUORBIT_EBUSY);
        EXPECT_EQ(e.text, "Busy");
        EXPECT_EQ(e.detail, std::string("injected into ") + c.name);
        // Only the next call fails; the values of the table are all accepted.
        EXPECT_EQ(c.call(ch.get()), QUORBIT_OK);
        // Two entries, one for the refused call and one for the accepted: a call is traced even
        // when an injected failure stops it.
        EXPECT_EQ(traced.take(), (Names{c.name, c.name}));
        // Cleared here because the hook points into traced, which ends with this turn of the loop.
        qlib::set_trace_hook(nullptr);
    }
}

TEST_F(CallTest, WithoutADeviceOnlyTheCallsThatNeedOneFailAsNotAttached) {
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.name);
        qtest::Channel ch = qtest::motor(); // never opened
        // Rows that need no device, such as Quorbit_setHubPort, must succeed on the unopened
        // handle. They set no error, so the checks of the last error are skipped for them.
        if (!c.needs_device) {
            EXPECT_EQ(c.call(ch.get()), QUORBIT_OK);
            continue;
        }
        EXPECT_EQ(c.call(ch.get()), QUORBIT_ENOTATTACHED);
        const qtest::LastError e = last_error();
        EXPECT_EQ(e.code, QUORBIT_ENOTATTACHED);
        EXPECT_EQ(e.text, "Not attached");
        // Only the presence of a detail is required; its wording may change without breaking this
        // test.
        EXPECT_FALSE(e.detail.empty());
    }
}

// The function names are put together from the kind's name, so kind.name must be the prefix the
// library uses, as in QuorbitLEDArray_create.
TEST_F(CallTest, CreateAndDeleteCanBeMadeToFail) {
    for (const ChannelKind& kind : channel_kinds) {
        SCOPED_TRACE(kind.name);
        const std::string create = std::string(kind.name) + "_create";
        const std::string destroy = std::string(kind.name) + "_delete";
        QuorbitHandle h = nullptr;
        ASSERT_TRUE(qlib::fail_next(create, QUORBIT_ENOMEMORY, std::nullopt));
        EXPECT_EQ(kind.create(&h), QUORBIT_ENOMEMORY);
        // A create that fails must leave the caller's handle null, so that nothing is taken for a
        // channel.
        EXPECT_EQ(h, nullptr);

        ASSERT_EQ(kind.create(&h), QUORBIT_OK);
        ASSERT_TRUE(qlib::fail_next(destroy, QUORBIT_EBUSY, std::nullopt));
        EXPECT_EQ(kind.destroy(&h), QUORBIT_EBUSY);
        // A delete that fails must not clear the caller's handle, since the channel still exists
        // and the handle is needed to try again.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(attached(h), 0); // still a live handle
        // The planted failure is spent, so the second try deletes the channel and sets the handle
        // to null.
        EXPECT_EQ(kind.destroy(&h), QUORBIT_OK);
        EXPECT_EQ(h, nullptr);
    }
}

// The functions the public headers declare that return a code, written out,
// as a property's accessors (QUORBIT_GET, QUORBIT_SET, QUORBIT_GET_SET at
// the start of a line) or as a channel type's create and delete
// (QUORBIT_CHANNEL_TYPE): the ones fail_next and fail_always must take.
std::set<std::string> declared_functions() {
    // The headers are searched as raw text, before any preprocessing, so a function declared
    // through some other macro would not be found and would need a pattern here.
    std::set<std::string> names;
    // The first group is the function's name. The gaps match line breaks too, so a declaration
    // wrapped after its return type is still found.
    const std::regex declaration(R"(QUORBIT_API\s+QuorbitReturnCode\s+(\w+)\s*\()");
    // Anchored to the start of a line, so a "#define" of the same macro does not count as a use.
    // The pattern wants exactly one space after the first comma and another comma after the
    // property's name.
    const std::regex accessors(R"((?:^|\n)QUORBIT_(GET_SET|GET|SET)\((\w+), (\w+),)");
    // Matches only when the type is the macro's single argument, closed by the bracket straight
    // after it.
    const std::regex channel_type(R"((?:^|\n)QUORBIT_CHANNEL_TYPE\((\w+)\))");
    for (const auto& entry : std::filesystem::directory_iterator(QUORBITLIB_INCLUDE_DIR)) {
        const std::string file = entry.path().filename().string();
        // Other files in the directory are passed over, so a new public header has to keep the
        // name's beginning and the .h ending to be checked.
        if (!file.starts_with("quorbitlib") || entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        // The whole header is read as one string, because the patterns look across line breaks.
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
            names.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), channel_type), end; it != end;
             ++it) {
            names.insert(std::string((*it)[1]) + "_create");
            names.insert(std::string((*it)[1]) + "_delete");
        }
        // One accessor line can stand for two functions: QUORBIT_GET_SET(Quorbit, HubPort, ...)
        // gives kind GET_SET, which passes both tests below and adds Quorbit_getHubPort and
        // Quorbit_setHubPort, while GET or SET alone adds one.
        for (std::sregex_iterator it(text.begin(), text.end(), accessors), end; it != end; ++it) {
            const std::string kind = (*it)[1], type = (*it)[2], name = (*it)[3];
            if (kind != "SET")
                names.insert(type + "_get" + name);
            if (kind != "GET")
                names.insert(type + "_set" + name);
        }
    }
    return names;
}

TEST_F(CallTest, EveryDeclaredFunctionCanBeMadeToFailAndNoOtherCan) {
    const std::set<std::string> declared = declared_functions();
    ASSERT_GT(declared.size(), 150u); // the headers were found and read
    const Names known = qlib::library_functions();
    // Compared as sets, so order does not matter but a difference either way fails: a declared
    // function the library's list lacks, or a listed name that no header declares.
    EXPECT_EQ(std::set<std::string>(known.begin(), known.end()), declared);
}

TEST_F(CallTest, InjectedFailuresHitAnyHandleAndWithoutDetailLeaveNone) {
    qtest::Channel a = qtest::data_adapter();
    qtest::Channel b = qtest::data_adapter();
    int32_t value = 0;
    // An unknown name is refused at once, so a misspelt test does not wait for a failure that
    // never comes. Quorbit_enumString is refused as well: it returns a text and has no code to
    // fail with.
    EXPECT_FALSE(qlib::fail_next("Quorbit_noSuchFunction", QUORBIT_EIO, std::nullopt));
    EXPECT_FALSE(qlib::fail_always("Quorbit_enumString", QUORBIT_EIO, std::nullopt));

    // A standing failure is not used up: it hits handle a, then b, then a again, and lasts until
    // clear_failures.
    ASSERT_TRUE(qlib::fail_always("Quorbit_getHubPort", QUORBIT_EIO, std::nullopt));
    EXPECT_EQ(Quorbit_getHubPort(a.get(), &value), QUORBIT_EIO);
    EXPECT_EQ(Quorbit_getHubPort(b.get(), &value), QUORBIT_EIO);
    EXPECT_EQ(Quorbit_getHubPort(a.get(), &value), QUORBIT_EIO);
    qtest::LastError e = last_error();
    EXPECT_EQ(e.code, QUORBIT_EIO);
    EXPECT_EQ(e.text, "I/O error");
    EXPECT_EQ(e.detail, "");
    // Other functions are not affected.
    EXPECT_EQ(Quorbit_getChannel(a.get(), &value), QUORBIT_OK);

    qlib::clear_failures();
    EXPECT_EQ(Quorbit_getHubPort(a.get(), &value), QUORBIT_OK);

    // fail_next: whichever handle calls next.
    ASSERT_TRUE(qlib::fail_next("Quorbit_getHubPort", QUORBIT_EPERM, "first caller"));
    EXPECT_EQ(Quorbit_getHubPort(b.get(), &value), QUORBIT_EPERM);
    EXPECT_EQ(Quorbit_getHubPort(a.get(), &value), QUORBIT_OK);
    // Clearing also drops a single failure that no call has met yet, so the next call succeeds.
    ASSERT_TRUE(qlib::fail_next("Quorbit_getHubPort", QUORBIT_EPERM, "cleared"));
    qlib::clear_failures();
    EXPECT_EQ(Quorbit_getHubPort(a.get(), &value), QUORBIT_OK);
}

TEST_F(CallTest, LastErrorChangesOnlyWhenACallFails) {
    // Read before the test makes a failing call, to fix the starting state: no error and no
    // detail.
    qtest::LastError e = last_error();
    EXPECT_EQ(e.code, QUORBIT_OK);
    EXPECT_EQ(e.detail, "");

    qtest::Channel ch = qtest::motor();
    const char* name = nullptr;
    ASSERT_EQ(Quorbit_getDeviceName(ch.get(), &name), QUORBIT_ENOTATTACHED);
    const qtest::LastError not_attached = last_error();
    EXPECT_EQ(not_attached.code, QUORBIT_ENOTATTACHED);

    // The three calls that follow succeed and must leave the older error in place. A caller
    // therefore has to look at the return code first, since the last error alone does not tell
    // whether the latest call failed.
    open_and_settle(ch.get());
    ASSERT_EQ(Quorbit_getDeviceName(ch.get(), &name), QUORBIT_OK);
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), "x"), QUORBIT_OK);
    e = last_error();
    EXPECT_EQ(e.code, not_attached.code);
    EXPECT_EQ(e.detail, not_attached.detail);

    // A null label is refused as an invalid argument, and this new failure replaces the stored
    // one.
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), nullptr), QUORBIT_EINVALID);
    EXPECT_EQ(last_error().code, QUORBIT_EINVALID);
}

TEST_F(CallTest, LastErrorBelongsToTheThreadThatFailed) {
    qtest::Channel ch = qtest::led_array();
    int32_t value = 0;
    ASSERT_EQ(Quorbit_getIsChannel(ch.get(), &value), QUORBIT_ENOTATTACHED);

    qtest::LastError fresh, own;
    // The other thread reads its error before it has failed, then fails on the same handle and
    // reads it again. That shows the error is kept by thread and not by handle. Both results are
    // read only after join, so they need no lock.
    std::thread other([&] {
        fresh = last_error();
        ASSERT_TRUE(qlib::fail_next("Quorbit_getHubPort", QUORBIT_ETIMEOUT, "other thread"));
        EXPECT_EQ(Quorbit_getHubPort(ch.get(), &value), QUORBIT_ETIMEOUT);
        own = last_error();
    });
    other.join();
    EXPECT_EQ(fresh.code, QUORBIT_OK);
    EXPECT_EQ(fresh.text, "");
    EXPECT_EQ(fresh.detail, "");
    EXPECT_EQ(own.code, QUORBIT_ETIMEOUT);
    EXPECT_EQ(own.detail, "other thread");
    // This thread still sees its own failure from before the other thread started, not the later
    // QUORBIT_ETIMEOUT.
    EXPECT_EQ(last_error().code, QUORBIT_ENOTATTACHED);
}

TEST_F(CallTest, GetLastErrorReportsTheDetailLengthAndRefusesAShortBuffer) {
    ASSERT_TRUE(qlib::fail_next("Quorbit_getLibraryVersion", QUORBIT_EIO, "twelve bytes"));
    const char* version = nullptr;
    ASSERT_EQ(Quorbit_getLibraryVersion(&version), QUORBIT_EIO);

    int32_t code = 0;
    const char* text = nullptr;
    size_t length = 0;
    // The places for code, text and length are each required. The buffer may be null, which asks
    // for the needed length alone, as the call that succeeds below does.
    EXPECT_EQ(Quorbit_getLastError(nullptr, &text, nullptr, &length), QUORBIT_EINVALID);
    EXPECT_EQ(Quorbit_getLastError(&code, nullptr, nullptr, &length), QUORBIT_EINVALID);
    EXPECT_EQ(Quorbit_getLastError(&code, &text, nullptr, nullptr), QUORBIT_EINVALID);
    ASSERT_EQ(Quorbit_getLastError(&code, &text, nullptr, &length), QUORBIT_OK);
    // The length counts the closing null: "twelve bytes" has 12 characters, so 13 are needed.
    EXPECT_EQ(length, 13u);

    char buffer[16] = "untouched";
    // On entry the length tells the size of the buffer, on return the size needed. With 12 the
    // text would fit but not its closing null, so the call is refused and 13 comes back.
    length = 12;
    // Code and text are reset so that the checks below prove the refused call filled them in all
    // the same; only the detail is held back.
    code = 0;
    text = nullptr;
    EXPECT_EQ(Quorbit_getLastError(&code, &text, buffer, &length), QUORBIT_ENOSPACE);
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(code, QUORBIT_EIO);
    EXPECT_STREQ(text, "I/O error");
    length = sizeof buffer;
    ASSERT_EQ(Quorbit_getLastError(&code, &text, buffer, &length), QUORBIT_OK);
    EXPECT_STREQ(buffer, "twelve bytes");
    EXPECT_EQ(length, 13u);

    // Its own refusals left the error as it was.
    EXPECT_EQ(last_error().detail, "twelve bytes");

    // Given a buffer when there is no detail: an empty text.
    ASSERT_TRUE(qlib::fail_next("Quorbit_getLibraryVersion", QUORBIT_EIO, std::nullopt));
    ASSERT_EQ(Quorbit_getLibraryVersion(&version), QUORBIT_EIO);
    // The buffer still holds the earlier detail here, so finding an empty text shows that the call
    // wrote to it. The length is then 0, not 1: without a detail the closing null is not counted.
    length = sizeof buffer;
    ASSERT_EQ(Quorbit_getLastError(&code, &text, buffer, &length), QUORBIT_OK);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(length, 0u);
}

TEST_F(CallTest, GetLastErrorItselfCanBeMadeToFail) {
    qtest::Channel ch = qtest::motor();
    const char* name = nullptr;
    ASSERT_EQ(Quorbit_getDeviceName(ch.get(), &name), QUORBIT_ENOTATTACHED);

    // Unlike the function's refusals of bad arguments, which leave the stored error alone, an
    // injected failure is stored and takes the place of the QUORBIT_ENOTATTACHED before it.
    ASSERT_TRUE(qlib::fail_next("Quorbit_getLastError", QUORBIT_EIO, "error store lost"));
    int32_t code = 0;
    const char* text = nullptr;
    size_t length = 0;
    EXPECT_EQ(Quorbit_getLastError(&code, &text, nullptr, &length), QUORBIT_EIO);
    const qtest::LastError e = last_error();
    EXPECT_EQ(e.code, QUORBIT_EIO);
    EXPECT_EQ(e.detail, "error store lost");
}

TEST_F(CallTest, HubPortSpeedIsBoundedByTheMaximumWhileRangesAreOn) {
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    uint32_t max = 0, speed = 0;
    ASSERT_EQ(Quorbit_getMaxHubPortSpeed(ch.get(), &max), QUORBIT_OK);

    // The maximum itself is allowed. With the default of 460800, that speed is taken and 460801
    // refused.
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), max), QUORBIT_OK);
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), max + 1), QUORBIT_EOUTOFRANGE);
    const qtest::LastError e = last_error();
    EXPECT_EQ(e.text, "Out of range");
    EXPECT_NE(e.detail.find("MaxHubPortSpeed"), std::string::npos) << e.detail;
    // The refused call must not have touched the speed, which is still the maximum set just
    // before.
    ASSERT_EQ(Quorbit_getHubPortSpeed(ch.get(), &speed), QUORBIT_OK);
    EXPECT_EQ(speed, max);

    // With ranges off, the same value that was refused above is accepted and stored.
    qlib::set_ranges(false);
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), max + 1), QUORBIT_OK);
    ASSERT_EQ(Quorbit_getHubPortSpeed(ch.get(), &speed), QUORBIT_OK);
    EXPECT_EQ(speed, max + 1);

    qlib::set_ranges(true);
    // The bound is looked up at each call, so lowering the maximum on an open channel takes effect
    // at once: 19200 is now too high and 9600 just fits.
    ASSERT_EQ(qlib::set_property(ch.get(), "MaxHubPortSpeed", integer(9600)), "");
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), 19200), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), 9600), QUORBIT_OK);

    // A port that cannot change its speed refuses any.
    ASSERT_EQ(qlib::set_property(ch.get(), "HubPortSupportsSetSpeed", integer(0)), "");
    // The same 9600 was accepted a moment ago, so this refusal can only come from the missing
    // support, not from the range.
    EXPECT_EQ(Quorbit_setHubPortSpeed(ch.get(), 9600), QUORBIT_EUNSUPPORTED);
}

// What a freshly attached channel of one kind must report. The channel_name serves two getters,
// those of the channel's class name and of its own name.
struct Defaults {
    const char* device_name;
    const char* sku;
    const char* device_class_name;
    const char* channel_name;
    int32_t version;
    Quorbit_DeviceID id;
    Quorbit_DeviceClass device_class;
    Quorbit_ChannelSubclass subclass;
};

// The library fixture and the parameter come from separate bases, so that LibraryTest can also
// serve tests without a parameter.
class PropertyDefaults : public qtest::LibraryTest,
                         public ::testing::WithParamInterface<ChannelKind> {
protected:
    static Defaults expected(const ChannelKind& kind) {
        // A kind without a case of its own falls to the data adapter's values, so a new entry in
        // channel_kinds needs a case here or its defaults are compared with the wrong device.
        switch (kind.channel_class) {
        case CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER:
            return {"Brushless Motor Position Controller",
                    "QM1100_0",
                    "Motor Controller",
                    "Motor Position Controller",
                    112,
                    DEVICE_ID_QM1100,
                    DEVICE_CLASS_MOTOR_CONTROLLER,
                    CHANNEL_SUBCLASS_MOTOR_BLDC};
        case CHANNEL_CLASS_LED_ARRAY:
            return {"RGBW LED Array Driver",
                    "QL2100_0",
                    "LED Driver",
                    "LED Array",
                    105,
                    DEVICE_ID_QL2100,
                    DEVICE_CLASS_LED_DRIVER,
                    CHANNEL_SUBCLASS_LED_RGBW};
        default:
            return {"SPI and I2C Data Adapter",
                    "QD3100_0",
                    "Adapter",
                    "Data Adapter",
                    101,
                    DEVICE_ID_QD3100,
                    DEVICE_CLASS_ADAPTER,
                    CHANNEL_SUBCLASS_NONE};
        }
    }
};

std::string text_of(QuorbitReturnCode (*getter)(QuorbitHandle, const char**), QuorbitHandle h) {
    const char* text = nullptr;
    EXPECT_EQ(getter(h, &text), QUORBIT_OK);
    // A null text becomes a visible "<null>", since building a string from a null pointer is
    // undefined; the comparison in the test then fails with a readable message.
    return text ? text : "<null>";
}
int64_t number_of(QuorbitReturnCode (*getter)(QuorbitHandle, int32_t*), QuorbitHandle h) {
    // Starts at -1 so that a getter which returns QUORBIT_OK without writing anything shows up
    // where 0 or more is expected.
    int32_t value = -1;
    EXPECT_EQ(getter(h, &value), QUORBIT_OK);
    return value;
}
// The compiler picks this overload by the getter's pointer type. Widening to 64 bits keeps large
// unsigned values positive, so 4294967295 does not compare as -1.
int64_t number_of(QuorbitReturnCode (*getter)(QuorbitHandle, uint32_t*), QuorbitHandle h) {
    uint32_t value = 0;
    EXPECT_EQ(getter(h, &value), QUORBIT_OK);
    return value;
}

TEST_P(PropertyDefaults, AnAttachedChannelReadsItsDevicesDefaults) {
    const ChannelKind& kind = GetParam();
    const Defaults want = expected(kind);
    qtest::Channel ch = kind.make();
    open_and_settle(ch.get());
    const QuorbitHandle h = ch.get();

    EXPECT_EQ(text_of(Quorbit_getDeviceName, h), want.device_name);
    EXPECT_EQ(text_of(Quorbit_getDeviceSKU, h), want.sku);
    EXPECT_EQ(text_of(Quorbit_getDeviceClassName, h), want.device_class_name);
    EXPECT_EQ(text_of(Quorbit_getChannelClassName, h), want.channel_name);
    EXPECT_EQ(text_of(Quorbit_getChannelName, h), want.channel_name);
    EXPECT_EQ(text_of(Quorbit_getDeviceLabel, h), "");
    EXPECT_EQ(text_of(Quorbit_getServerName, h), "quorbit-bench");
    EXPECT_EQ(number_of(Quorbit_getDeviceVersion, h), want.version);
    // Each enumeration has a type of its own, which the helpers for 32-bit numbers do not take, so
    // these three are read directly.
    Quorbit_DeviceID id{};
    Quorbit_DeviceClass device_class{};
    Quorbit_ChannelSubclass subclass{};
    EXPECT_EQ(Quorbit_getDeviceID(h, &id), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getDeviceClass(h, &device_class), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getChannelSubclass(h, &subclass), QUORBIT_OK);
    EXPECT_EQ(id, want.id);
    EXPECT_EQ(device_class, want.device_class);
    EXPECT_EQ(subclass, want.subclass);

    // The same on every channel of the hub.
    EXPECT_EQ(number_of(Quorbit_getIsChannel, h), 1);
    EXPECT_EQ(number_of(Quorbit_getIsHubPortDevice, h), 0);
    EXPECT_EQ(number_of(Quorbit_getIsLocal, h), 1);
    EXPECT_EQ(number_of(Quorbit_getIsRemote, h), 0);
    EXPECT_EQ(number_of(Quorbit_getHubPortCount, h), 6);
    EXPECT_EQ(number_of(Quorbit_getHubPortSpeed, h), 115200);
    EXPECT_EQ(number_of(Quorbit_getMaxHubPortSpeed, h), 460800);
    EXPECT_EQ(number_of(Quorbit_getMaxWEFTDeviceSpeed, h), 460800);
    EXPECT_EQ(number_of(Quorbit_getChannelPersistence, h), 0);
}

INSTANTIATE_TEST_SUITE_P(Rig, PropertyDefaults, ::testing::ValuesIn(channel_kinds),
                         qtest::kind_name);

TEST_F(CallTest, SettersChangeWhatTheGettersRead) {
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), "bench motor"), QUORBIT_OK);
    EXPECT_EQ(text_of(Quorbit_getDeviceLabel, ch.get()), "bench motor");
    // The control side must see what the public setter stored, so the label is read once through
    // the getter and once as a property.
    qlib::Value v;
    ASSERT_EQ(qlib::get_property(ch.get(), "DeviceLabel", &v), "");
    EXPECT_EQ(v.text, "bench motor");

    ASSERT_EQ(Quorbit_setChannelPersistence(ch.get(), 1), QUORBIT_OK);
    EXPECT_EQ(number_of(Quorbit_getChannelPersistence, ch.get()), 1);
}

struct SimSetCase {
    const char* property;
    qlib::Input input;
    // set_property returns an empty text on success and the reason otherwise, so this is compared
    // with whether the text is empty.
    bool accepted;
};

TEST_F(CallTest, SimSetTakesOnlyValuesOfThePropertysKind) {
    // The numbers stand at the edges of each property's type: 4294967295 is the largest 32-bit
    // unsigned value and the next one up is refused, while 1 << 31 is one more than a signed
    // 32-bit property holds. Negative numbers are fine for the signed DeviceVersion but not for
    // the unsigned HubPortSpeed.
    const SimSetCase cases[] = {
        {"MaxHubPortSpeed", integer(4294967295), true},
        {"MaxHubPortSpeed", integer(4294967296), false},
        {"HubPortSpeed", integer(-1), false},
        {"DeviceVersion", integer(int64_t{1} << 31), false},
        {"DeviceVersion", integer(-5), true},
        {"DeviceVersion", symbol("five"), false},
        {"DeviceLabel", symbol("bench"), true},
        {"DeviceLabel", real(1.5), false},
        {"DeviceID", symbol("DEVICE_ID_QL2100"), true},
        {"DeviceID", symbol("CHANNEL_CLASS_HUB"), false}, // a name of another type
        {"DeviceID", integer(120), false},
        {"NoSuchProperty", integer(1), false},
    };
    for (const SimSetCase& c : cases) {
        SCOPED_TRACE(c.property);
        // The channel is new for each case and is never opened, so accepting a value does not
        // depend on an attached device.
        qtest::Channel ch = qtest::motor();
        EXPECT_EQ(qlib::set_property(ch.get(), c.property, c.input).empty(), c.accepted);
    }

    // Accepted values are what the getters read.
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    ASSERT_EQ(qlib::set_property(ch.get(), "MaxHubPortSpeed", integer(4294967295)), "");
    ASSERT_EQ(qlib::set_property(ch.get(), "DeviceID", symbol("DEVICE_ID_QL2100")), "");
    EXPECT_EQ(number_of(Quorbit_getMaxHubPortSpeed, ch.get()), 4294967295);
    Quorbit_DeviceID id{};
    EXPECT_EQ(Quorbit_getDeviceID(ch.get(), &id), QUORBIT_OK);
    EXPECT_EQ(id, DEVICE_ID_QL2100);
    qlib::Value v;
    ASSERT_EQ(qlib::get_property(ch.get(), "DeviceID", &v), "");
    // An enumeration set by name reads back as its own kind with the name as text, not as a bare
    // number.
    EXPECT_EQ(v.kind, qlib::Value::Kind::enumeration);
    EXPECT_EQ(v.text, "DEVICE_ID_QL2100");
    EXPECT_FALSE(qlib::get_property(ch.get(), "NoSuchProperty", &v).empty());
}

// sim set changes what the getter of the property reads, wherever the getter
// reads it: the device's value, or the handle's own persistence and, while not
// attached, addressing (which it refuses to change, since only the handle's
// setter does). The states the library keeps itself are shown, not set.
TEST_F(CallTest, SimSetAndGetFollowWhatTheGetterReads) {
    qtest::Channel ch = qtest::motor();
    ASSERT_EQ(Quorbit_setHubPort(ch.get(), 0), QUORBIT_OK);
    qlib::Value v;
    ASSERT_EQ(qlib::get_property(ch.get(), "HubPort", &v), "");
    EXPECT_EQ(v.i, 0);
    ASSERT_EQ(qlib::get_property(ch.get(), "Channel", &v), "");
    EXPECT_EQ(v.i, -1); // the handle's own "any", not the device's 0
    // While unattached, the getter reads the handle's addressing, so a change from the control
    // side is refused; after attaching, the same call succeeds and the getter reads 4.
    EXPECT_NE(qlib::set_property(ch.get(), "HubPort", integer(4)), "");
    ASSERT_EQ(qlib::get_property(ch.get(), "Attached", &v), "");
    EXPECT_EQ(v.i, 0);

    open_and_settle(ch.get());
    ASSERT_EQ(qlib::set_property(ch.get(), "HubPort", integer(4)), "");
    EXPECT_EQ(number_of(Quorbit_getHubPort, ch.get()), 4);
    ASSERT_EQ(qlib::set_property(ch.get(), "ChannelPersistence", integer(1)), "");
    EXPECT_EQ(number_of(Quorbit_getChannelPersistence, ch.get()), 1);
    ASSERT_EQ(qlib::get_property(ch.get(), "ChannelPersistence", &v), "");
    EXPECT_EQ(v.i, 1);
    // Persistence is a signed 32-bit value, and 1 << 31 is the first number past its top.
    EXPECT_NE(qlib::set_property(ch.get(), "ChannelPersistence", integer(int64_t{1} << 31)), "");

    for (const char* state : {"Attached", "IsOpen", "IsChannel"}) {
        SCOPED_TRACE(state);
        // The whole message is compared, so changing the library's wording means changing it here
        // too.
        EXPECT_EQ(qlib::set_property(ch.get(), state, integer(0)),
                  std::string(state) + " is a state the library keeps itself and cannot be set");
        ASSERT_EQ(qlib::get_property(ch.get(), state, &v), "");
        // The channel is open and attached, so each state reads 1, which also shows that the
        // refused attempt to set 0 had no effect.
        EXPECT_EQ(v.i, 1);
    }

    // The flag asks for the settable names alone. Attached must be missing from this list and
    // present in the full one, and a count of 1 also rules out names listed twice.
    const Names settable = qlib::property_names(ch.get(), true);
    const Names all = qlib::property_names(ch.get(), false);
    for (const char* name : {"ChannelPersistence", "HubPort", "Position", "Engaged"}) {
        EXPECT_EQ(std::count(settable.begin(), settable.end(), name), 1) << name;
        EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name;
    }
    EXPECT_EQ(std::count(settable.begin(), settable.end(), "Attached"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Attached"), 1);
    EXPECT_TRUE(std::is_sorted(settable.begin(), settable.end()));
}

// A yes-or-no setting takes 0 or 1 while ranges are on, as a device would,
// and any value while they are off.
TEST_F(CallTest, YesOrNoSettingsTakeZeroOrOneWhileRangesAreOn) {
    using Setter = QuorbitReturnCode (*)(QuorbitHandle, int32_t);
    // The text must be the property's name as the library writes it in the error's detail, because
    // check compares the whole sentence.
    const std::pair<Setter, const char*> motor_setters[] = {
        {QuorbitMotorPositionController_setEngaged, "Engaged"},
        {QuorbitMotorPositionController_setEnableExpectedPosition, "EnableExpectedPosition"},
        {QuorbitMotorPositionController_setFailsafeBrakingEnabled, "FailsafeBrakingEnabled"},
        {QuorbitMotorPositionController_setNormalizePID, "NormalizePID"},
        {Quorbit_setIsLocal, "IsLocal"},
        {Quorbit_setIsRemote, "IsRemote"},
        {Quorbit_setIsHubPortDevice, "IsHubPortDevice"},
        {Quorbit_setChannelPersistence, "ChannelPersistence"},
    };
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    qtest::Channel led = qtest::led_array();
    open_and_settle(led.get());
    // The order matters: the refusals need ranges on, the 2 is stored only while they are off, and
    // they go back on before the last call. That call shows that a stored 2 does not stop a proper
    // value, and it leaves the setting at 0 for the next entry.
    auto check = [](Setter set, const char* name, QuorbitHandle h) {
        SCOPED_TRACE(name);
        // One value on each side of the allowed pair, so a check of just one bound would not pass.
        for (int32_t refused : {2, -1}) {
            EXPECT_EQ(set(h, refused), QUORBIT_EOUTOFRANGE);
            EXPECT_EQ(last_error().detail,
                      std::string(name) + " takes 0 or 1, not " + std::to_string(refused));
        }
        EXPECT_EQ(set(h, 0), QUORBIT_OK);
        qlib::set_ranges(false);
        EXPECT_EQ(set(h, 2), QUORBIT_OK);
        qlib::set_ranges(true);
        EXPECT_EQ(set(h, 0), QUORBIT_OK);
    };
    for (const auto& [set, name] : motor_setters)
        check(set, name, ch.get());
    // This setter belongs to LED arrays, so it runs on a second channel instead of the motor.
    check(QuorbitLEDArray_setPowerEnabled, "PowerEnabled", led.get());
}

// The rig tells whether a handle's addressing matches any of its channels.
TEST_F(CallTest, AddressingMatchTellsWhetherAnyChannelOfTheRigFits) {
    qtest::Channel ch = qtest::led_array();
    std::optional<qlib::AddressingMatch> m = qlib::addressing_match(ch.get());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->matches);
    // A handle that was given no serial number reports -1, meaning that any device will do.
    EXPECT_EQ(m->serial_number, -1);
    ASSERT_EQ(Quorbit_setHubPort(ch.get(), 0), QUORBIT_OK); // the motor's port
    m = qlib::addressing_match(ch.get());
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->matches);
    EXPECT_EQ(m->hub_port, 0);
    // A channel that is taken or absent still matches.
    ASSERT_EQ(Quorbit_setHubPort(ch.get(), 1), QUORBIT_OK);
    open_and_settle(ch.get());
    ASSERT_EQ(qlib::detach(ch.get()), "");
    // Matching asks whether the rig has such a channel, not whether it can be opened now, so the
    // detached one still counts.
    EXPECT_TRUE(qlib::addressing_match(ch.get())->matches);
    // Without a handle there is no addressing to report, so the result is empty rather than a
    // match that failed.
    EXPECT_FALSE(qlib::addressing_match(nullptr));
}

// A traced call as text: the function, then each argument's kind and value.
std::string shown(std::string_view function, const std::vector<qlib::TraceArg>& args,
                  QuorbitHandle named) {
    // A handle's address differs from run to run, so the one passed as named is written as the
    // word "handle" and another as "other-handle". The lines can then be compared with fixed
    // texts.
    std::string line(function);
    for (const qlib::TraceArg& a : args) {
        using Kind = qlib::TraceArg::Kind;
        switch (a.kind) {
        case Kind::handle:
            line += a.handle == named ? " handle" : " other-handle";
            break;
        case Kind::signed_int:
            line += " signed:" + std::to_string(a.i);
            break;
        case Kind::unsigned_int:
            line += " unsigned:" + std::to_string(a.u);
            break;
        case Kind::text:
            line += " text:" + a.text;
            break;
        case Kind::null:
            line += " null";
            break;
        default:
            // A kind without a case leaves a trace without its value, enough to make a comparison
            // fail visibly.
            line += " other";
            break;
        }
    }
    return line;
}

TEST_F(CallTest, TraceShowsEveryCallButTheErrorAndEnumerationHelpers) {
    QuorbitHandle h = nullptr;
    Names lines;
    // The hook gives h its value before create returns. The trace hook below captures h by
    // reference, so later calls on this channel are recognised as "handle".
    qlib::set_create_hook([&](QuorbitHandle created) {
        h = created;
        lines.push_back("create hook");
    });
    qlib::set_trace_hook([&](std::string_view function, const std::vector<qlib::TraceArg>& args) {
        lines.push_back(shown(function, args, h));
    });

    QuorbitHandle made = nullptr;
    ASSERT_EQ(QuorbitLEDArray_create(&made), QUORBIT_OK);
    EXPECT_EQ(made, h);
    EXPECT_EQ(Quorbit_setOnAttachHandler(h, nullptr, &lines), QUORBIT_OK);
    EXPECT_EQ(Quorbit_setHubPort(h, -1), QUORBIT_OK);
    EXPECT_EQ(Quorbit_setServerName(h, nullptr), QUORBIT_OK);
    // Even a call refused for its null handle is traced, with "null" in the handle's place.
    EXPECT_EQ(Quorbit_open(nullptr), QUORBIT_EINVALID);
    open_and_settle(h);
    EXPECT_EQ(Quorbit_setHubPortSpeed(h, 4000000000u), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(Quorbit_setDeviceLabel(h, "a \"label\""), QUORBIT_OK);
    // This and the two enumeration calls after it must leave no line in the trace, so they are
    // absent from the expected list.
    last_error();
    EXPECT_NE(Quorbit_enumString("ChannelClass", 1), nullptr);
    EXPECT_NE(Quorbit_enumFromString("CHANNEL_CLASS_HUB"), -1);
    EXPECT_EQ(QuorbitLEDArray_delete(&made), QUORBIT_OK);

    // The order is part of the check: create is traced before a handle exists, so its line has no
    // argument and stands ahead of the create hook. The setter of the handler shows only its
    // handle, and delete shows the handle itself although it was given a pointer to it.
    EXPECT_EQ(lines, (Names{
                         "QuorbitLEDArray_create",
                         "create hook",
                         "Quorbit_setOnAttachHandler handle",
                         "Quorbit_setHubPort handle signed:-1",
                         "Quorbit_setServerName handle null",
                         "Quorbit_open null",
                         "Quorbit_open handle",
                         "Quorbit_setHubPortSpeed handle unsigned:4000000000",
                         "Quorbit_setDeviceLabel handle text:a \"label\"",
                         "QuorbitLEDArray_delete handle",
                     }));
}

TEST_F(CallTest, TheTraceComesBeforeTheLibraryActs) {
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), "old"), QUORBIT_OK);
    Names seen;
    // The hook looks up the label from inside the traced call, so it records the value as it stood
    // before the call acted. If the lookup fails, the reason is recorded instead and the final
    // comparison shows it.
    qlib::set_trace_hook([&](std::string_view function, const std::vector<qlib::TraceArg>& args) {
        qlib::Value label;
        const std::string why = qlib::get_property(args.at(0).handle, "DeviceLabel", &label);
        seen.push_back(std::string(function) + ": " + (why.empty() ? label.text : why));
    });
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), "new"), QUORBIT_OK);
    ASSERT_TRUE(qlib::fail_next("Quorbit_setDeviceLabel", QUORBIT_EBUSY, std::nullopt));
    ASSERT_EQ(Quorbit_setDeviceLabel(ch.get(), "refused"), QUORBIT_EBUSY);
    ASSERT_EQ(ch.destroy(), QUORBIT_OK);
    // Setting "new" still sees "old". The refused call and the delete both see "new", which shows
    // that the refused label was never stored and that the channel is still readable when its
    // delete is traced.
    EXPECT_EQ(seen, (Names{"Quorbit_setDeviceLabel: old", "Quorbit_setDeviceLabel: new",
                           "QuorbitMotorPositionController_delete: new"}));
}

TEST_F(CallTest, EnumerationNamesAreUniqueAndRoundTrip) {
    const std::vector<std::string> types = qlib::enum_types();
    // Compared in order, so a type that is added, removed or moved in the library has to be
    // changed here as well.
    EXPECT_EQ(types,
              (Names{"ChannelClass", "ChannelSubclass", "DeviceClass", "DeviceID", "FanMode",
                     "EncoderIOMode", "PositionType", "LEDArrayColorOrder", "LEDArrayAnimationType",
                     "DataAdapterFrequency", "DataAdapterSPIMode", "DataAdapterSPIChipSelect",
                     "DataAdapterEndianness", "DataAdapterVoltage"}));
    // One set serves all types, because Quorbit_enumFromString is given a name without its type
    // and could not choose between two equal names.
    std::set<std::string> names;
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        const auto values = qlib::enum_values(type);
        ASSERT_FALSE(values.empty());
        for (size_t i = 0; i < values.size(); ++i) {
            const auto& [name, value] = values[i];
            if (i > 0) {
                // Strictly rising values also rule out two names for one value within a type,
                // which Quorbit_enumString could not turn back into both.
                EXPECT_LT(values[i - 1].second, value);
            }
            EXPECT_TRUE(names.insert(name).second) << name << " is not unique";
            const char* text = Quorbit_enumString(type.c_str(), value);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text, name);
            EXPECT_EQ(Quorbit_enumFromString(name.c_str()), value);
        }
    }
    EXPECT_TRUE(qlib::enum_values("NoSuchType").empty());
    // Unknown values, unknown types and null all give a null text, while the lookup by name
    // answers -1 for an unknown, empty or null name. Neither needs a handle or sets up anything
    // first.
    EXPECT_EQ(Quorbit_enumString("DeviceID", 7), nullptr);
    EXPECT_EQ(Quorbit_enumString("NoSuchType", 0), nullptr);
    EXPECT_EQ(Quorbit_enumString(nullptr, 0), nullptr);
    EXPECT_EQ(Quorbit_enumFromString("NO_SUCH_NAME"), -1);
    EXPECT_EQ(Quorbit_enumFromString(""), -1);
    EXPECT_EQ(Quorbit_enumFromString(nullptr), -1);
    EXPECT_STREQ(Quorbit_enumString("DeviceID", DEVICE_ID_QM1100), "DEVICE_ID_QM1100");
}

} // namespace

// The help patch of a class, in the host's tabbed layout: a basic tab with the
// object, its first steps and its replies shown in the patch, then one tab per
// topic holding every getter and setter of the topic's groups, each setter
// with example values inside the range the simulated device library allows
// (read from the library's property tables), and an empty reference tab.
// The tabs talk to the one object through a send and receive pair each way.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "model.h"
#include "quorbitsim.h"

namespace docgen {

namespace {

using nlohmann::ordered_json;

// What a message box sends to the object, and the object's replies, on every tab.
constexpr const char* to_object = "---in";
constexpr const char* from_object = "---out";
constexpr double tab_height_limit = 700;
constexpr double row = 27;             // one row of boxes
constexpr double box_height = 22;      // a box of one line
constexpr double message_column = 420; // the widest run of a group's message boxes

double width_of(const std::string& text) {
    return 20.0 + 7.0 * static_cast<double>(text.size());
}

std::string first_word(const std::string& text) {
    return text.substr(0, text.find(' '));
}

// ---- Example values -------------------------------------------------------------

// A number as a message box writes it: a long in decimal, a float with its point.
std::string number_text(double v, bool integer) {
    if (integer)
        return std::to_string(static_cast<long long>(std::llround(v)));
    char buffer[400];
    // Plain digits, as a person types them, for any value a help example takes.
    const bool plain = v == 0 || (std::fabs(v) >= 1e-6 && std::fabs(v) < 1e15);
    const auto [end, ec] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".";
    return text;
}

double numeric(const qlib::Value& v) {
    return v.kind == qlib::Value::Kind::real ? v.real : static_cast<double>(v.i);
}

// A round number near v: two significant digits.
double round_number(double v) {
    if (v == 0)
        return 0;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v)))) - 1;
    const double scale = std::pow(10.0, std::abs(exponent));
    return exponent < 0 ? std::round(v * scale) / scale : std::round(v / scale) * scale;
}

// A value the library takes for a bounded property that differs from its
// present one: the middle of its range, or of the part below or above the
// present value when that is the middle.
double bounded_example(double present, double min, double max, bool integer) {
    auto pick = [&](double a, double b) {
        const double v = std::clamp(round_number((a + b) / 2), min, max);
        return integer ? std::round(v) : v;
    };
    for (const auto& [a, b] : {std::pair{min, max}, {min, present}, {present, max}})
        if (const double v = pick(a, b); v != present)
            return v;
    return present;
}

// The help messages of a setter or command with arguments.
std::vector<std::string> examples_of(const Class& c, const Message& m,
                                     const std::vector<qlib::PropertyInfo>& table) {
    std::vector<std::string> texts;
    const qlib::PropertyInfo* property = nullptr;
    if (m.name.starts_with("set") && m.types.size() == 1 && m.types[0] != "list")
        for (const qlib::PropertyInfo& p : table)
            if (p.name == m.name.substr(3))
                property = &p;
    if (!property) {
        for (const devobj_help_step& step : c.examples)
            if (first_word(step.message) == m.name && std::string(step.message) != m.name)
                texts.emplace_back(step.message);
        if (texts.empty())
            throw std::runtime_error(c.name + ": no help message gives " + m.name +
                                     " its arguments");
        return texts;
    }
    const std::string& type = m.types[0];
    if (!m.enumeration.empty()) {
        // One message per name in the enumeration's order, the present one
        // last, so that the channel ends as it began.
        for (const auto& [enumeration, names] : c.enumerations)
            if (enumeration == m.enumeration)
                for (const std::string& name : names)
                    if (name != property->value.text)
                        texts.push_back(m.name + " " + name);
        texts.push_back(m.name + " " + property->value.text);
        return texts;
    }
    if (type == "symbol") {
        const std::string& present = property->value.text;
        texts.push_back(m.name + " " + (present.empty() ? "bench-1" : present));
        return texts;
    }
    const bool integer = type == "long";
    const double present = numeric(property->value);
    if (property->addressing) {
        // The rig's own addressing, so that the object keeps its channel.
        texts.push_back(m.name + " " + number_text(present, integer));
    } else if (property->yes_no) {
        texts.push_back(m.name + " " + (present != 0 ? "0" : "1"));
        texts.push_back(m.name + " " + (present != 0 ? "1" : "0"));
    } else if (property->min && property->max) {
        texts.push_back(m.name + " " +
                        number_text(bounded_example(present, numeric(*property->min),
                                                    numeric(*property->max), integer),
                                    integer));
    } else {
        double v = present == 0 ? 1 : present * 2;
        if (property->max)
            v = std::min(v, numeric(*property->max));
        if (property->min)
            v = std::max(v, numeric(*property->min));
        texts.push_back(m.name + " " + number_text(v, integer));
    }
    return texts;
}

// ---- The patcher ------------------------------------------------------------------

// Boxes and lines of one patcher, with ids unique across the file.
class Patcher {
public:
    explicit Patcher(int& next_id) : next_id_(next_id) {}

    std::string add(ordered_json box, double x, double y, double width, double height) {
        std::string id = "obj-" + std::to_string(next_id_++);
        box["id"] = id;
        box["patching_rect"] = {x, y, width, height};
        bottom_ = std::max(bottom_, y + height);
        right_ = std::max(right_, x + width);
        boxes_.push_back({{"box", std::move(box)}});
        return id;
    }
    std::string object(const std::string& text, double x, double y, int inlets, int outlets,
                       double width = 0) {
        ordered_json box = {
            {"maxclass", "newobj"}, {"text", text}, {"numinlets", inlets}, {"numoutlets", outlets}};
        if (outlets > 0)
            box["outlettype"] = ordered_json(std::vector<std::string>(outlets, ""));
        return add(box, x, y, width > 0 ? width : width_of(text), box_height);
    }
    std::string message(const std::string& text, double x, double y, double width = 0) {
        ordered_json box = {{"maxclass", "message"},
                            {"text", text},
                            {"numinlets", 2},
                            {"numoutlets", 1},
                            {"outlettype", {""}}};
        return add(box, x, y, width > 0 ? width : width_of(text), box_height);
    }
    std::string comment(const std::string& text, double x, double y, double width,
                        double height = box_height) {
        ordered_json box = {
            {"maxclass", "comment"}, {"text", text}, {"numinlets", 1}, {"numoutlets", 0}};
        return add(box, x, y, width, height);
    }
    // A box that shows a reply: a number box for a long, a float box for a
    // float, a message box (set through its right inlet) for anything else.
    // Returns its id and the inlet that takes the reply.
    std::pair<std::string, int> display(const std::string& reply_type, double x, double y,
                                        double width) {
        if (reply_type == "long" || reply_type == "float") {
            ordered_json box = {{"maxclass", reply_type == "long" ? "number" : "flonum"},
                                {"parameter_enable", 0},
                                {"numinlets", 1},
                                {"numoutlets", 2},
                                {"outlettype", {"", "bang"}}};
            return {add(box, x, y, width, box_height), 0};
        }
        return {message("", x, y, width), 1};
    }
    void connect(const std::string& from, int outlet, const std::string& to, int inlet) {
        lines_.push_back(
            {{"patchline", {{"source", {from, outlet}}, {"destination", {to, inlet}}}}});
    }

    double bottom() const { return bottom_; }
    double right() const { return right_; }

    // The patcher's JSON: the keys every help patcher of the host carries.
    ordered_json json(bool on_tab, double x, double y) const {
        return {{"fileversion", 1},
                {"appversion",
                 {{"major", 8},
                  {"minor", 2},
                  {"revision", 0},
                  {"architecture", "x64"},
                  {"modernui", 1}}},
                {"classnamespace", "box"},
                {"rect", {x, y, std::max(640.0, right_ + 30), std::max(480.0, bottom_ + 30)}},
                {"bglocked", 0},
                {"openinpresentation", 0},
                {"default_fontsize", 12.0},
                {"default_fontface", 0},
                {"default_fontname", "Arial"},
                {"gridonopen", 0},
                {"gridsize", {15.0, 15.0}},
                {"gridsnaponopen", 0},
                {"objectsnaponopen", 1},
                {"statusbarvisible", 2},
                {"toolbarvisible", 1},
                {"lefttoolbarpinned", 0},
                {"toptoolbarpinned", 0},
                {"righttoolbarpinned", 0},
                {"bottomtoolbarpinned", 0},
                {"toolbars_unpinned_last_save", 0},
                {"tallnewobj", 0},
                {"boxanimatetime", 200},
                {"enablehscroll", 1},
                {"enablevscroll", 1},
                {"devicewidth", 0.0},
                {"description", ""},
                {"digest", ""},
                {"tags", ""},
                {"style", ""},
                {"subpatcher_template", ""},
                {"showrootpatcherontab", 0},
                {"showontab", on_tab ? 1 : 0},
                {"boxes", boxes_},
                {"lines", lines_}};
    }

private:
    int& next_id_;
    ordered_json boxes_ = ordered_json::array();
    ordered_json lines_ = ordered_json::array();
    double bottom_ = 0;
    double right_ = 0;
};

// ---- Groups of messages -------------------------------------------------------------

struct Reply {
    std::string selector;
    std::string type;
};

struct Group {
    std::string key;
    std::vector<std::string> texts; // the message boxes
    std::vector<Reply> replies;     // what the group's getters reply
};

// A property's bounds go with it: "MinGamma" and "MaxGamma" with "Gamma",
// "MinFailsafeTime" with "MaxFailsafeTime" as "FailsafeTime".
std::string group_key(const std::string& message, const std::vector<std::string>& keys) {
    std::string key = message_group(message);
    for (const char* side : {"Min", "Max"}) {
        if (!key.starts_with(side) || key.size() <= 3)
            continue;
        const std::string rest = key.substr(3);
        const bool base = std::find(keys.begin(), keys.end(), rest) != keys.end();
        const bool both = std::find(keys.begin(), keys.end(), "Min" + rest) != keys.end() &&
                          std::find(keys.begin(), keys.end(), "Max" + rest) != keys.end();
        if (base || both)
            return rest;
    }
    return key;
}

std::vector<Group> message_groups(const Class& c) {
    const std::vector<qlib::PropertyInfo> table = qlib::channel_properties(c.name);
    std::vector<std::string> plain;
    for (const Message& m : c.messages)
        plain.push_back(message_group(m.name));
    std::vector<Group> groups;
    for (const Message& m : c.messages) {
        const std::string key = group_key(m.name, plain);
        auto at = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.key == key; });
        if (at == groups.end()) {
            groups.push_back({key, {}, {}});
            at = groups.end() - 1;
        }
        if (m.atoms.empty())
            at->texts.push_back(m.name);
        else
            for (std::string& text : examples_of(c, m, table))
                at->texts.push_back(std::move(text));
        if (!m.reply.empty() && std::none_of(at->replies.begin(), at->replies.end(),
                                             [&](const Reply& r) { return r.selector == m.reply; }))
            at->replies.push_back({m.reply, m.reply_type});
    }
    return groups;
}

double display_width(const std::string& type) {
    return type == "long" ? 70 : type == "float" || type == "state" ? 90 : 190;
}

// How wide and tall a group's block is: its message boxes in rows, the send
// below them; the route of its replies beside them, their displays below it.
struct Block {
    std::vector<std::pair<double, double>> at; // each message box's offset
    double messages_width = 0;
    double height = 0;
};

Block block_of(const Group& g) {
    Block b;
    double x = 0, y = 0;
    for (const std::string& text : g.texts) {
        if (x > 0 && x + width_of(text) > message_column) {
            x = 0;
            y += row;
        }
        b.at.emplace_back(x, y);
        x += width_of(text) + 8;
        b.messages_width = std::max(b.messages_width, x - 8);
    }
    b.height = y + 2 * row + 8;
    return b;
}

// A route of the replies' selectors with a display under each of its
// outlets, evenly spaced as the host spreads a box's outlets; a reply of
// type "state" (attach, detach) sets the one state display through a
// message of its own ("set attached").
struct RouteSpacing {
    double slot;  // from one display to the next
    double width; // of the route
};

RouteSpacing route_spacing(const std::vector<Reply>& replies) {
    double slot = 0;
    std::string text = "route";
    for (const Reply& r : replies) {
        slot = std::max(slot, display_width(r.type) + 8);
        text += " " + r.selector;
    }
    return {slot, std::max(slot * static_cast<double>(replies.size()), width_of(text))};
}

double replies_width(const std::vector<Reply>& replies) {
    return route_spacing(replies).width;
}

// Places the route at (x, y) fed from the upstream box's outlet, and returns
// it; its last outlet passes on what it does not take.
std::string route_replies(Patcher& p, const std::string& upstream, int upstream_outlet,
                          const std::vector<Reply>& replies, double x, double y,
                          std::string& state_display) {
    std::string text = "route";
    for (const Reply& r : replies)
        text += " " + r.selector;
    const RouteSpacing spacing = route_spacing(replies);
    const int outlets = static_cast<int>(replies.size()) + 1;
    const std::string route = p.object(text, x, y, 2, outlets, spacing.width);
    p.connect(upstream, upstream_outlet, route, 0);
    for (std::size_t i = 0; i < replies.size(); i++) {
        const double dx = x + spacing.slot * static_cast<double>(i);
        const double w = display_width(replies[i].type);
        if (replies[i].type == "state") {
            const std::string set = p.message("set " + replies[i].selector + "ed", dx, y + row, w);
            if (state_display.empty())
                state_display = p.message("", x, y + 2 * row, 2 * w);
            p.connect(route, static_cast<int>(i), set, 0);
            p.connect(set, 0, state_display, 0);
            continue;
        }
        const auto [display, inlet] = p.display(replies[i].type, dx, y + row, w);
        p.connect(route, static_cast<int>(i), display, inlet);
    }
    return route;
}

// A column of group blocks in a tab: each group's messages go to the object
// through a send of their own, and its replies come back through a chain of
// routes fed by one receive at the column's top, each route passing on what
// it does not take from its last outlet.
void place_column(Patcher& p, const std::vector<const Group*>& groups, double x, double top,
                  double column_messages_width) {
    std::string upstream;
    int upstream_outlet = 0;
    const double replies_x = x + column_messages_width + 20;
    double y = top;
    for (const Group* g : groups) {
        const Block b = block_of(*g);
        const std::string send =
            p.object(std::string("s ") + to_object, x, y + b.height - row - 8, 1, 0);
        for (std::size_t i = 0; i < g->texts.size(); i++)
            p.connect(p.message(g->texts[i], x + b.at[i].first, y + b.at[i].second), 0, send, 0);
        if (!g->replies.empty()) {
            if (upstream.empty())
                upstream = p.object(std::string("r ") + from_object, replies_x, top - row, 0, 1);
            std::string no_state;
            upstream =
                route_replies(p, upstream, upstream_outlet, g->replies, replies_x, y, no_state);
            upstream_outlet = static_cast<int>(g->replies.size());
        }
        y += b.height;
    }
}

// The width of a column's message area and of its replies.
std::pair<double, double> column_widths(const std::vector<const Group*>& groups) {
    double messages = 0, replies = 0;
    for (const Group* g : groups) {
        messages = std::max(messages, block_of(*g).messages_width);
        replies = std::max(replies, g->replies.empty() ? 0.0 : replies_width(g->replies));
    }
    return {messages, replies};
}

struct Tab {
    std::string name;
    std::string comment;
    std::vector<std::vector<const Group*>> columns;
};

// The topic's groups in columns no taller than a tab allows, two columns a
// tab; a topic that needs more goes on in a tab of its own ("device 2").
std::vector<Tab> topic_tabs(const std::string& name, const std::string& comment,
                            const std::vector<const Group*>& groups, double top) {
    std::vector<Tab> tabs;
    double y = tab_height_limit;
    for (const Group* g : groups) {
        const double h = block_of(*g).height;
        if (tabs.empty() || y + h > tab_height_limit - 20) {
            if (tabs.empty() || tabs.back().columns.size() == 2) {
                const std::string tab_name =
                    tabs.empty() ? name : name + " " + std::to_string(tabs.size() + 1);
                tabs.push_back({tab_name, comment, {}});
            }
            tabs.back().columns.emplace_back();
            y = top;
        }
        tabs.back().columns.back().push_back(g);
        y += h;
    }
    return tabs;
}

std::string tab_varname(const std::string& name) {
    std::string v;
    for (char ch : name)
        v += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return v + "_tab";
}

// The box on the top patcher that holds a tab.
ordered_json tab_box(const std::string& name, const std::string& id, double x,
                     ordered_json patcher) {
    return {{"box",
             {{"maxclass", "newobj"},
              {"text", "p " + name},
              {"varname", tab_varname(name == "?" ? "q" : name)},
              {"numinlets", 0},
              {"numoutlets", 0},
              {"id", id},
              {"patching_rect", {x, 15.0, width_of("p " + name), box_height}},
              {"patcher", std::move(patcher)}}}};
}

// The basic tab: what the class is, its first steps wired into the object,
// the object's addressing attributes and dictionaries beside it, and its
// replies, attach and detach, and errors shown below it.
ordered_json basic_tab(const Class& c, int& next_id) {
    Patcher p(next_id);
    p.comment(c.name + ": " + c.digest, 15, 15, 700);
    p.comment(c.description, 15, 40, 700, 80);
    double y = 130;
    double steps_width = 0;
    for (const devobj_help_step& step : c.help)
        steps_width = std::max(steps_width, width_of(step.message));
    std::vector<std::string> steps;
    std::vector<Reply> replies = {{"attach", "state"}, {"detach", "state"}};
    for (const devobj_help_step& step : c.help) {
        steps.push_back(p.message(step.message, 15, y));
        p.comment(step.comment, 15 + steps_width + 10, y, 380, box_height);
        for (const Message& m : c.messages)
            if (m.name == step.message && !m.reply.empty())
                replies.push_back({m.reply, m.reply_type});
        y += row;
    }
    for (const devobj_output_doc& o : c.outputs)
        if (std::none_of(replies.begin(), replies.end(),
                         [&](const Reply& r) { return r.selector == o.selector; }))
            // A class output that answers messages carries bytes, the others a value.
            replies.push_back({o.selector, o.replies_to ? "list" : "float"});
    y += 15;

    const std::string receive = p.object(std::string("r ") + to_object, 15, y, 0, 1);
    y += row + 10;
    const std::string object = p.object(c.name, 15, y, 1, 2);
    p.connect(receive, 0, object, 0);
    for (const std::string& s : steps)
        p.connect(s, 0, object, 0);

    // The attributes beside the object, each shown and set by an attrui.
    double side = 130;
    const double right = 15 + steps_width + 400;
    p.comment("Addressing attributes, saved with the patch:", right, side, 300);
    side += row;
    for (const Attribute& a : c.attributes) {
        if (!a.visible)
            continue;
        ordered_json box = {{"maxclass", "attrui"}, {"attr", a.name},  {"parameter_enable", 0},
                            {"numinlets", 1},       {"numoutlets", 1}, {"outlettype", {""}}};
        p.connect(p.add(box, right, side, 220, box_height), 0, object, 0);
        side += row;
    }
    for (const devobj_help_dict& d : c.dictionaries) {
        side += 10;
        ordered_json box = {{"maxclass", "newobj"},
                            {"text", std::string("dict ") + d.name + " @embed 1"},
                            {"numinlets", 2},
                            {"numoutlets", 4},
                            {"outlettype", {"dictionary", "", "", ""}},
                            {"saved_object_attributes", {{"embed", 1}, {"parameter_enable", 0}}},
                            {"data", ordered_json::parse(d.json)}};
        p.add(box, right, side, 160, box_height);
        p.comment(std::string("The dictionary ") + d.name + " that setAnimation names.",
                  right + 170, side, 170, 36);
        side += 45;
    }

    // Below the object and the attribute column beside it (a class of few
    // first steps has an object higher than that column's end): its replies
    // through chained routes of a few selectors each, into displays; attach
    // and detach as a word; the replies on to every other tab; errors to a
    // display and the console.
    y = std::max(y, side) + row + 15;
    const std::string send = p.object(std::string("s ") + from_object, 15, y, 1, 0);
    p.connect(object, 0, send, 0);
    const std::string errors = p.object("print " + c.name, 200, y, 1, 0);
    p.connect(object, 1, errors, 0);
    const auto [error_display, error_inlet] =
        p.display("symbol", 200 + width_of("print " + c.name) + 10, y, 300);
    p.connect(object, 1, error_display, error_inlet);
    p.comment("Device errors (errorevent CODE DESCRIPTION):",
              200 + width_of("print " + c.name) + 10, y - row + 4, 300);
    y += row + 10;

    std::string upstream = object;
    int upstream_outlet = 0;
    std::string state_display;
    for (std::size_t first = 0; first < replies.size(); first += 4) {
        const std::vector<Reply> part(replies.begin() + static_cast<long>(first),
                                      replies.begin() +
                                          static_cast<long>(std::min(first + 4, replies.size())));
        upstream = route_replies(p, upstream, upstream_outlet, part, 15, y, state_display);
        upstream_outlet = static_cast<int>(part.size());
        y += first == 0 ? 3 * row + 5 : 2 * row + 5;
    }
    return p.json(true, 45, 100);
}

} // namespace

std::string maxhelp_json(const Class& c) {
    int next_id = 1;
    std::vector<Group> groups = message_groups(c);

    // Each group in the tab of the first topic that names it; the rest in a
    // tab of their own.
    std::vector<std::pair<const devobj_help_topic*, std::vector<const Group*>>> topics;
    std::vector<bool> placed(groups.size(), false);
    for (const devobj_help_topic& t : c.topics) {
        std::vector<const Group*> in;
        std::istringstream keys(t.groups);
        for (std::string key; keys >> key;) {
            bool found = false;
            for (std::size_t i = 0; i < groups.size(); i++)
                if (groups[i].key == key && !placed[i]) {
                    in.push_back(&groups[i]);
                    placed[i] = found = true;
                }
            if (!found)
                throw std::runtime_error(c.name + ": the help topic " + t.name +
                                         " names the group " + key +
                                         ", which no message of the class forms");
        }
        topics.emplace_back(&t, std::move(in));
    }
    std::vector<const Group*> rest;
    for (std::size_t i = 0; i < groups.size(); i++)
        if (!placed[i])
            rest.push_back(&groups[i]);

    Patcher top(next_id);
    ordered_json tabs = ordered_json::array();
    double x = 15;
    auto add_tab = [&](const std::string& name, ordered_json patcher) {
        const std::string id = "obj-" + std::to_string(next_id++);
        tabs.push_back(tab_box(name, id, x, std::move(patcher)));
        x += width_of("p " + name) + 10;
    };
    add_tab("basic", basic_tab(c, next_id));

    auto add_topic = [&](const std::string& name, const std::string& comment,
                         const std::vector<const Group*>& in) {
        const double top_y = 15 + row + 10 + row;
        for (const Tab& tab : topic_tabs(name, comment, in, top_y)) {
            Patcher p(next_id);
            p.comment(tab.comment + " Every reply shows beside its message.", 15, 15, 600, 36);
            double cx = 15;
            for (const std::vector<const Group*>& column : tab.columns) {
                const auto [messages, replies] = column_widths(column);
                place_column(p, column, cx, top_y, messages);
                cx += messages + 20 + replies + 30;
            }
            add_tab(tab.name, p.json(true, 45, 100));
        }
    };
    for (const auto& [t, in] : topics)
        add_topic(t->name, t->comment, in);
    if (!rest.empty())
        add_topic("more", "The class's other messages.", rest);
    add_tab("?", Patcher(next_id).json(true, 45, 100));

    ordered_json root = top.json(false, 45, 70);
    root["rect"] = {45.0, 70.0, 640.0, 506.0};
    root["boxes"] = tabs;
    return ordered_json{{"patcher", root}}.dump(1, '\t') + "\n";
}

} // namespace docgen

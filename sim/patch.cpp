// Loading the host's patcher files, following their lines, and the clock of
// their timing boxes.
#include "patch.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "host_control.h"
#include "json_dict.h"
#include "patch_graph.h"
#include "quorbitsim.h"
#include "text.h"

namespace qsim {

namespace {

// Lines followed inside one another before a loop of lines is cut off, and
// the messages one event may set off: what a patch does that never ends
// stops with a note instead of exhausting the stack or never returning.
constexpr int max_depth = 256;
constexpr long max_messages = 100000;

} // namespace

// ---- The graph --------------------------------------------------------------

void PatchGraph::note_runaway(const Box& at, const std::string& what) {
    cut_off_ = true;
    host.print("host: patch: " + at.name + ": " + what, true);
}

void PatchGraph::out(Box& from, long outlet, const Message& m) {
    if (outlet < 0 || static_cast<std::size_t>(outlet) >= from.outlets.size())
        return;
    for (const Cord& c : from.outlets[outlet])
        deliver(*c.box, c.inlet, m);
}

void PatchGraph::deliver(Box& to, long inlet, const Message& m) {
    if (depth_ == 0) {
        delivered_ = 0;
        cut_off_ = false;
    }
    if (cut_off_)
        return;
    if (depth_ >= max_depth)
        return note_runaway(to, "stack overflow: its lines lead round in a loop");
    if (++delivered_ > max_messages)
        return note_runaway(to, "more than " + std::to_string(max_messages) +
                                    " messages from one event");
    ++depth_;
    to.receive(*this, inlet, m);
    --depth_;
}

void PatchGraph::broadcast(t_symbol* name, const Message& m) {
    auto it = receivers.find(name);
    if (it == receivers.end())
        return;
    // A receive made while this runs is not sent to.
    const std::vector<ReceiveBox*> targets = it->second;
    for (ReceiveBox* r : targets)
        out(*r, 0, m);
}

namespace {

void run_deferred(PatchGraph* g) {
    g->flush_deferred();
}

} // namespace

void PatchGraph::defer(Box& from, const Message& m) {
    deferred.push_back(
        {&from, HeldMessage{m.selector, std::vector<t_atom>(m.argv, m.argv + m.argc)}});
    // In real time nothing settles while the main thread serves its queue
    // during a wait: the queue runs them. Otherwise the settle after the
    // line, or after the instant, sends them once what it set off is out.
    if (serving) {
        if (!realtime_wake)
            realtime_wake = qelem_new(this, reinterpret_cast<t_method>(run_deferred));
        qelem_set(realtime_wake);
    }
}

void PatchGraph::flush_deferred() {
    if (flushing || deferred.empty() || !qhost::on_main_thread())
        return;
    flushing = true;
    // What these messages defer in turn waits for the next settle, so a loop
    // through a defer box keeps the host turning.
    std::deque<Deferred> batch;
    batch.swap(deferred);
    for (const Deferred& d : batch)
        out(*d.from, 0, d.message.view());
    qlib::settle();
    flushing = false;
}

void PatchGraph::start_metro(MetroBox& m) {
    m.running = true;
    m.due = qlib::now_ms() + m.interval;
    metro_bang(m);
}

void PatchGraph::stop_metro(MetroBox& m) {
    m.running = false;
}

void PatchGraph::metro_bang(MetroBox& m) {
    const Message bang{selectors().bang, 0, nullptr};
    qhost::run_on_scheduler([&] { out(m, 0, bang); });
}

PatchGraph::~PatchGraph() {
    qelem_free(realtime_wake);
}

// ---- Reading a patcher file -------------------------------------------------

namespace {

using json = nlohmann::json;

// The deepest nesting of a file's JSON, and of its subpatchers: far beyond
// any patch, and short of what a reader walking it could not take.
constexpr int max_json_depth = 1000;
constexpr int max_subpatcher_depth = 64;
// The most outlets a line may name.
constexpr long max_outlets = 1024;

// How deep the JSON text nests, strings skipped.
int nesting(std::string_view text) {
    int depth = 0, deepest = 0;
    scan_outside_strings(text, [&](char c) {
        if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            depth--;
        return false;
    });
    return deepest;
}

// A word of a box's text as the host reads it: split at white space, a
// double-quoted part one word whatever it holds, a backslash taking the next
// character as it is, and an unescaped comma a word of its own.
struct Word {
    std::string text;
    bool literal = false; // quoted or escaped: never a number, a comma or $N
    bool comma = false;
};

std::vector<Word> words_of(std::string_view text) {
    std::vector<Word> words;
    std::size_t i = 0;
    while ((i = skip_space(text, i)) < text.size()) {
        if (text[i] == ',') {
            words.push_back({",", false, true});
            i++;
            continue;
        }
        Word w;
        bool quoted = false;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size()) {
                w.text += text[i + 1];
                w.literal = true;
                i += 2;
            } else if (c == '"') {
                quoted = !quoted;
                w.literal = true;
                i++;
            } else if (!quoted && (is_space(c) || c == ',')) {
                break;
            } else {
                w.text += c;
                i++;
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

t_atom atom_of(const Word& w) {
    Token t;
    t.text = w.text;
    if (!w.literal)
        if (std::optional<Token> n = read_number(w.text))
            t = std::move(*n);
    return token_atom(t);
}

std::vector<t_atom> atoms_of(const std::vector<Word>& words, std::size_t from) {
    std::vector<t_atom> atoms;
    for (std::size_t i = from; i < words.size(); i++)
        atoms.push_back(atom_of(words[i]));
    return atoms;
}

std::vector<MessagePiece> message_content(const std::vector<Word>& words) {
    std::vector<MessagePiece> content;
    for (const Word& w : words) {
        if (w.comma) {
            content.push_back({MessagePiece::Kind::comma, {}, 0});
        } else if (!w.literal && w.text.size() == 2 && w.text[0] == '$' && w.text[1] >= '1' &&
                   w.text[1] <= '9') {
            content.push_back({MessagePiece::Kind::dollar, {}, w.text[1] - '0'});
        } else {
            content.push_back({MessagePiece::Kind::atom, atom_of(w), 0});
        }
    }
    return content;
}

const json* member(const json& j, const char* key) {
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string string_member(const json& j, const char* key) {
    const json* v = member(j, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The horizontal position lines are ordered by.
double position_of(const json& box) {
    for (const char* key : {"patching_rect", "presentation_rect"}) {
        const json* rect = member(box, key);
        if (rect && rect->is_array() && !rect->empty() && (*rect)[0].is_number())
            return (*rect)[0].get<double>();
    }
    return 0;
}

struct Level;

struct DictionaryRelease {
    void operator()(t_dictionary* d) const { dictobj_release(d); }
};

// One box of a file as planned before anything is made.
struct Planned {
    std::string name;
    std::string id;
    double x = 0;
    enum class Kind { box, object, dict, subpatcher, left_out } kind = Kind::box;
    std::unique_ptr<Box> box; // a box that needs nothing of the host
    std::string class_name;   // object: its class; left out: what it is
    std::vector<t_atom> args; // object: its creation arguments
    std::string dict_name;    // dict: its name and the dictionary of its data
    std::unique_ptr<t_dictionary, DictionaryRelease> dict;
    bool clickable = false;
    bool is_metro = false, is_receive = false, is_loadbang = false, is_defer = false;
    t_symbol* receive_name = nullptr;
    std::unique_ptr<Level> inner; // subpatcher: its patcher
    bool is_inlet = false, is_outlet = false;
};

// A patcher of the file: its boxes in file order and its lines.
struct Level {
    std::vector<Planned> boxes;
    struct Line {
        std::string from, to;
        long outlet, inlet;
    };
    std::vector<Line> lines;
};

class Planner {
public:
    explicit Planner(PatchHost& host) : host_(host) {}

    // Why the patcher cannot be read, or "".
    std::string plan(const json& patcher, const std::string& prefix, int depth, Level& level) {
        if (depth > max_subpatcher_depth)
            return "subpatchers nested deeper than " + std::to_string(max_subpatcher_depth);
        const json* boxes = member(patcher, "boxes");
        if (!boxes || !boxes->is_array())
            return "its patcher has no boxes";
        for (const json& entry : *boxes) {
            const json* box = member(entry, "box");
            if (!box || !box->is_object())
                return "a box entry without its box";
            const json* id = member(*box, "id");
            const json* maxclass = member(*box, "maxclass");
            if (!id || !id->is_string() || !maxclass || !maxclass->is_string())
                return "a box without an id or a maxclass";
            Planned p;
            p.id = id->get<std::string>();
            const std::string varname = string_member(*box, "varname");
            p.name = prefix + (varname.empty() ? p.id : varname);
            p.x = position_of(*box);
            if (std::string why = plan_box(*box, maxclass->get<std::string>(), depth, p);
                !why.empty())
                return why;
            level.boxes.push_back(std::move(p));
        }
        if (const json* lines = member(patcher, "lines"); lines && lines->is_array())
            for (const json& entry : *lines)
                add_line(entry, level);
        return "";
    }

private:
    std::string plan_box(const json& box, const std::string& maxclass, int depth, Planned& p) {
        const std::string text = string_member(box, "text");
        const std::vector<Word> words = words_of(text);
        const bool top = depth == 0;
        if (maxclass == "message") {
            if (text.find(';') != std::string::npos)
                return leave_out(p, "message");
            p.box = make_message_box(message_content(words));
            p.clickable = true;
            return "";
        }
        if (maxclass == "comment" || maxclass == "panel" || maxclass == "attrui" ||
            (top && (maxclass == "inlet" || maxclass == "outlet"))) {
            p.box = make_inert_box();
            return "";
        }
        if (maxclass == "inlet" || maxclass == "outlet") {
            p.is_inlet = maxclass == "inlet";
            p.is_outlet = !p.is_inlet;
            return "";
        }
        const bool object_box = maxclass == "newobj";
        const std::string word = object_box ? (words.empty() ? "" : words[0].text) : maxclass;
        const std::vector<t_atom> args = atoms_of(words, object_box ? 1 : 0);
        if (object_box && (word == "p" || word == "patcher")) {
            const json* inner = member(box, "patcher");
            if (!inner || !inner->is_object())
                return leave_out(p, word);
            p.kind = Planned::Kind::subpatcher;
            p.inner = std::make_unique<Level>();
            return plan(*inner, p.name + ".", depth + 1, *p.inner);
        }
        if (object_box && word == "dict") {
            const json* data = member(box, "data");
            std::string error;
            if (args.empty() || args[0].a_type != A_SYM || !data || !data->is_object())
                return leave_out(p, word);
            p.dict.reset(json_to_dictionary(data->dump(), &error));
            if (!p.dict)
                return leave_out(p, word);
            p.kind = Planned::Kind::dict;
            p.dict_name = args[0].a_w.w_sym->s_name;
            return "";
        }
        if (std::unique_ptr<Box> b = make_box(word, args)) {
            p.box = std::move(b);
            p.clickable = word == "button" || word == "toggle";
            p.is_metro = word == "metro";
            p.is_loadbang = word == "loadbang";
            p.is_defer = word == "defer" || word == "deferlow";
            p.is_receive = word == "receive" || word == "r";
            if (p.is_receive && !args.empty() && args[0].a_type == A_SYM)
                p.receive_name = args[0].a_w.w_sym;
            return "";
        }
        if (object_box && !word.empty() && host_.has_class(word)) {
            p.kind = Planned::Kind::object;
            p.class_name = word;
            p.args = args;
            return "";
        }
        return leave_out(p, object_box && !word.empty() ? word : maxclass);
    }

    static std::string leave_out(Planned& p, const std::string& what) {
        p.kind = Planned::Kind::left_out;
        p.class_name = what;
        return "";
    }

    static void add_line(const json& entry, Level& level) {
        const json* line = member(entry, "patchline");
        const json* source = line ? member(*line, "source") : nullptr;
        const json* destination = line ? member(*line, "destination") : nullptr;
        auto end_of = [](const json* end, std::string* id, long* index) {
            if (!end || !end->is_array() || end->size() != 2 || !(*end)[0].is_string() ||
                !(*end)[1].is_number_integer())
                return false;
            const int64_t i = (*end)[1].get<int64_t>();
            if (i < 0 || i >= max_outlets)
                return false;
            *id = (*end)[0].get<std::string>();
            *index = static_cast<long>(i);
            return true;
        };
        Level::Line l;
        if (end_of(source, &l.from, &l.outlet) && end_of(destination, &l.to, &l.inlet))
            level.lines.push_back(std::move(l));
    }

    PatchHost& host_;
};

} // namespace

// ---- Patches ----------------------------------------------------------------

namespace {

// Every name of the planned boxes, in file order.
void names_of(const Level& level, std::vector<std::string>& names) {
    for (const Planned& p : level.boxes) {
        names.push_back(p.name);
        if (p.inner)
            names_of(*p.inner, names);
    }
}

struct Made {
    std::vector<Box*> loadbangs;
    std::vector<std::pair<std::string, t_dictionary*>> dicts;
};

// Makes the planned boxes of a level in file order, a subpatcher's where its
// box stands, then connects the level's lines.
void make_level(PatchGraph& g, Level& level, Box* parent, Made& made) {
    std::map<std::string, std::pair<Box*, double>> by_id;
    std::vector<std::pair<double, Box*>> inlets, outlets;
    for (Planned& p : level.boxes) {
        std::unique_ptr<Box> box;
        switch (p.kind) {
        case Planned::Kind::box:
            box = p.is_inlet || p.is_outlet ? make_port_box(parent, p.is_inlet) : std::move(p.box);
            break;
        case Planned::Kind::dict:
            box = make_inert_box();
            made.dicts.emplace_back(p.dict_name, p.dict.release());
            break;
        case Planned::Kind::object:
            if (t_object* obj = g.host.create(p.name, p.class_name, p.args)) {
                box = make_object_box(obj);
                g.holder[obj] = box.get();
            }
            break;
        case Planned::Kind::subpatcher:
            box = make_subpatcher_box();
            break;
        case Planned::Kind::left_out:
            g.host.print("host: patch: " + p.name + ": " + p.class_name + " is not simulated",
                         true);
            break;
        }
        if (!box)
            continue;
        Box* b = box.get();
        b->name = p.name;
        b->x = p.x;
        g.named[p.name] = b;
        by_id[p.id] = {b, p.x};
        g.boxes.push_back(std::move(box));
        if (p.clickable)
            g.clickable.push_back(p.name);
        if (p.is_metro)
            g.metros.push_back(static_cast<MetroBox*>(b));
        if (p.is_loadbang)
            made.loadbangs.push_back(b);
        if (p.is_defer)
            g.defer_boxes++;
        if (p.receive_name)
            g.receivers[p.receive_name].push_back(static_cast<ReceiveBox*>(b));
        if (p.is_inlet)
            inlets.emplace_back(p.x, b);
        if (p.is_outlet)
            outlets.emplace_back(p.x, b);
        if (p.kind == Planned::Kind::subpatcher)
            make_level(g, *p.inner, b, made);
    }
    if (parent) {
        // Left to right by position, ties in file order.
        auto by_x = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(inlets.begin(), inlets.end(), by_x);
        std::stable_sort(outlets.begin(), outlets.end(), by_x);
        std::vector<Box*> in, out;
        for (auto& [x, b] : inlets)
            in.push_back(b);
        for (auto& [x, b] : outlets)
            out.push_back(b);
        set_ports(*parent, std::move(in), std::move(out));
    }
    // Each outlet's lines right to left by their destination's position,
    // ties in file order.
    struct Pending {
        Cord cord;
        double x;
    };
    std::map<std::pair<Box*, long>, std::vector<Pending>> from;
    for (const Level::Line& l : level.lines) {
        auto s = by_id.find(l.from);
        auto d = by_id.find(l.to);
        if (s == by_id.end() || d == by_id.end())
            continue;
        from[{s->second.first, l.outlet}].push_back({{d->second.first, l.inlet}, d->second.second});
    }
    for (auto& [end, cords] : from) {
        std::stable_sort(cords.begin(), cords.end(),
                         [](const Pending& a, const Pending& b) { return a.x > b.x; });
        Box* b = end.first;
        if (b->outlets.size() <= static_cast<std::size_t>(end.second))
            b->outlets.resize(static_cast<std::size_t>(end.second) + 1);
        for (const Pending& p : cords)
            b->outlets[end.second].push_back(p.cord);
    }
}

} // namespace

Patches::Patches(PatchHost host) : graph_(std::make_unique<PatchGraph>(std::move(host))) {}

Patches::~Patches() = default;

std::string Patches::load(std::string_view text, const std::string& label) {
    PatchGraph& g = *graph_;
    const std::string refused = "patch " + label + ": ";
    if (nesting(text) > max_json_depth)
        return refused + "not a patcher file: its JSON nests deeper than " +
               std::to_string(max_json_depth) + " levels";
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded())
        return refused + "not a patcher file: it is no JSON text";
    const json* patcher = member(file, "patcher");
    if (!patcher || !patcher->is_object())
        return refused + "not a patcher file: it holds no patcher";
    Level top;
    Planner planner(g.host);
    if (std::string why = planner.plan(*patcher, "", 0, top); !why.empty())
        return refused + "not a patcher file: " + why;

    std::vector<std::string> names;
    names_of(top, names);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (std::string why = g.host.name_refusal(name); !why.empty())
            return refused + why;
        if (!seen.insert(name).second)
            return refused + "two boxes are named " + name;
        if (g.named.count(name) || g.host.object_exists(name))
            return refused + "an object named " + name + " exists already";
    }

    Made made;
    make_level(g, top, nullptr, made);
    for (const auto& [name, d] : made.dicts)
        qhost::dict_register(name, d);
    for (Box* b : made.loadbangs)
        g.out(*b, 0, {selectors().bang, 0, nullptr});
    return "";
}

bool Patches::has_box(const std::string& name) const {
    return graph_->named.count(name) != 0;
}

std::vector<std::string> Patches::clickable() const {
    return graph_->clickable;
}

std::string Patches::click(const std::string& name) {
    auto it = graph_->named.find(name);
    if (it == graph_->named.end())
        return "click: no patch box is named " + name;
    if (!it->second->click(*graph_))
        return "click: " + name + " is no message box, button or toggle";
    return "";
}

bool Patches::send(const std::string& name, t_symbol* selector, long argc, const t_atom* argv) {
    auto it = graph_->named.find(name);
    if (it == graph_->named.end() || it->second->object())
        return false;
    graph_->deliver(*it->second, 0, {selector, argc, argv});
    return true;
}

void Patches::object_output(t_object* obj, int outlet, t_symbol* selector, long argc,
                            const t_atom* argv) {
    PatchGraph& g = *graph_;
    if (g.holder.empty())
        return;
    auto it = g.holder.find(obj);
    if (it != g.holder.end())
        g.out(*it->second, outlet, {selector, argc, argv});
}

void Patches::object_freed(t_object* obj) {
    PatchGraph& g = *graph_;
    auto it = g.holder.find(obj);
    if (it == g.holder.end())
        return;
    Box* b = it->second;
    b->forget_object();
    g.named.erase(b->name);
    g.holder.erase(it);
}

bool Patches::has_timing() const {
    return !graph_->metros.empty() || graph_->defer_boxes != 0;
}

void Patches::wait(double ms, bool realtime) {
    PatchGraph& g = *graph_;
    const double end = qlib::now_ms() + ms;
    // Time moves to the next bang of a running metro, but never by more
    // than the shortest interval of any metro at once: a metro that starts
    // on the way (a device's report sets it off) then bangs on time too.
    double quantum = end - qlib::now_ms();
    for (const MetroBox* m : g.metros)
        quantum = std::min(quantum, m->interval);
    for (;;) {
        const double now = qlib::now_ms();
        double next = std::min(end, now + quantum);
        for (const MetroBox* m : g.metros)
            if (m->running && m->due < next)
                next = std::max(m->due, now);
        if (realtime) {
            g.serving = true;
            if (next > now)
                qhost::serve_queue_for(next - now);
            g.serving = false;
        } else {
            qlib::advance(next - now);
        }
        // Every metro due by this instant, in the order they were made.
        const double instant = std::max(next, qlib::now_ms());
        bool banged = false;
        for (MetroBox* m : g.metros) {
            if (!m->running || m->due > instant)
                continue;
            m->due += m->interval;
            // In real time a late bang does not bring a burst of others.
            if (m->due <= instant)
                m->due = instant + m->interval;
            g.metro_bang(*m);
            banged = true;
        }
        if (banged)
            qlib::settle();
        if (next >= end)
            break;
    }
    if (realtime)
        qlib::advance(0);
}

void Patches::instant_settled() {
    graph_->flush_deferred();
}

void Patches::clear() {
    PatchHost host = graph_->host;
    graph_ = std::make_unique<PatchGraph>(std::move(host));
}

} // namespace qsim

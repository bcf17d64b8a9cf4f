// The inside of the patches: messages as boxes pass them, the boxes and the
// graph that follows their lines. patch.cpp loads files into it,
// patch_boxes.cpp holds what each kind of box does.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host_api.h"
#include "patch.h"

namespace qsim {

// A message as it travels along a line: its selector and atoms, as the host
// names them (a number is an int or float message, several atoms beginning
// with a number a list). The atoms belong to the sender.
struct Message {
    t_symbol* selector;
    long argc;
    const t_atom* argv;
};

// A message that keeps its atoms.
struct HeldMessage {
    t_symbol* selector;
    std::vector<t_atom> atoms;
    Message view() const { return {selector, static_cast<long>(atoms.size()), atoms.data()}; }
};

// The selectors the boxes use, looked up once.
struct Selectors {
    Selectors();
    t_symbol* bang;
    t_symbol* int_;
    t_symbol* float_;
    t_symbol* list;
    t_symbol* symbol;
    t_symbol* set;
    t_symbol* stop;
    t_symbol* empty;
};
const Selectors& selectors();

// Whether the message is an int, float or list: its atoms are its content,
// without its selector.
bool is_plain(const Message& m);
// The message that atoms make when a box sends them: none, bang; one number,
// int or float; several beginning with a number, list; beginning with a
// symbol, that symbol as the selector with the rest.
Message message_of(const std::vector<t_atom>& atoms);
// The same, except that atoms beginning with a symbol stay a list (what a box
// that sends "a list" sends).
Message list_of(const std::vector<t_atom>& atoms);
// The message's content as atoms: its atoms for an int, float or list, its
// selector and atoms for any other.
std::vector<t_atom> content_of(const Message& m);
bool same_atom(const t_atom& a, const t_atom& b);
bool is_number(const t_atom& a);

class Box;

// A line from an outlet: the box it leads to and that box's inlet.
struct Cord {
    Box* box;
    long inlet;
};

class Box {
public:
    virtual ~Box() = default;
    // A message arrives at an inlet.
    virtual void receive(PatchGraph& g, long inlet, const Message& m) = 0;
    // A person clicks the box: false for a box that takes no click.
    virtual bool click(PatchGraph&) { return false; }
    // The object of a plug-in class the box holds, or NULL.
    virtual t_object* object() const { return nullptr; }
    virtual void forget_object() {}

    std::string name;
    double x = 0; // the horizontal position its lines are ordered by
    // Each outlet's lines, in the order a message follows them.
    std::vector<std::vector<Cord>> outlets;
};

// A metro: while it runs, a bang at once and then every interval.
class MetroBox : public Box {
public:
    explicit MetroBox(double interval_ms) : interval(interval_ms) {}
    void receive(PatchGraph& g, long inlet, const Message& m) override;
    double interval;
    bool running = false;
    double due = 0; // the simulated time of its next bang
};

// A receive box: what a send of its name sends goes out of it.
class ReceiveBox : public Box {
public:
    void receive(PatchGraph&, long, const Message&) override {}
};

// Every loaded patch's boxes, how they are named and connected, and the
// state messages pass through: the deferred messages and the metros.
class PatchGraph {
public:
    explicit PatchGraph(PatchHost h) : host(std::move(h)) {}
    ~PatchGraph();
    PatchGraph(const PatchGraph&) = delete;
    PatchGraph& operator=(const PatchGraph&) = delete;

    // Sends the message out of the box's outlet along each of its lines in
    // turn, each followed to its end first. A cycle of lines that would
    // never end is cut off with a note.
    void out(Box& from, long outlet, const Message& m);
    // Delivers a message into a box's inlet from outside any line (a click,
    // a script line, a loadbang, a metro's bang, a deferred message).
    void deliver(Box& to, long inlet, const Message& m);
    // A message out of a send box: out of every receive of that name.
    void broadcast(t_symbol* name, const Message& m);
    // A defer box's message: sent once the instant that made it has settled.
    void defer(Box& from, const Message& m);
    // Sends the deferred messages (main thread), then settles what they set
    // off; those they defer in turn wait for the next settle.
    void flush_deferred();
    // Starts (or restarts) a metro from now; stops one.
    void start_metro(MetroBox& m);
    void stop_metro(MetroBox& m);
    // Sends the metro's bang from the host's scheduler thread.
    void metro_bang(MetroBox& m);

    PatchHost host;
    std::vector<std::unique_ptr<Box>> boxes;    // in the order made
    std::map<std::string, Box*> named;          // by name
    std::unordered_map<t_object*, Box*> holder; // plug-in objects' boxes
    std::map<t_symbol*, std::vector<ReceiveBox*>> receivers;
    std::vector<MetroBox*> metros; // in the order made
    std::vector<std::string> clickable;

    struct Deferred {
        Box* from;
        HeldMessage message;
    };
    std::deque<Deferred> deferred;
    bool flushing = false;
    long defer_boxes = 0;
    bool serving = false;             // the main thread serves its queue through a real-time wait
    t_qelem* realtime_wake = nullptr; // runs deferred messages meanwhile

private:
    int depth_ = 0;        // lines followed inside one another
    long delivered_ = 0;   // messages since the outermost delivery began
    bool cut_off_ = false; // a runaway cascade is being dropped
    void note_runaway(const Box& at, const std::string& what);
};

// ---- The boxes (patch_boxes.cpp) ----------------------------------------

// A box of the kind WORD (the first word of an object box's text, or a
// maxclass) with its arguments; NULL for a kind this host does not make.
std::unique_ptr<Box> make_box(const std::string& word, const std::vector<t_atom>& args);

// A message box's content: its atoms, commas and $1 to $9 as they stand.
struct MessagePiece {
    enum class Kind { atom, comma, dollar } kind;
    t_atom atom;
    int dollar; // 1 to 9
};
std::unique_ptr<Box> make_message_box(std::vector<MessagePiece> content);

// A box of a plug-in class holding the object made for it.
std::unique_ptr<Box> make_object_box(t_object* obj);

// A subpatcher box; its inlet and outlet boxes are made with it, connected
// once its patcher is made.
std::unique_ptr<Box> make_subpatcher_box();
// An inlet or outlet box inside the subpatcher; set_ports numbers them, each
// list left to right by position.
std::unique_ptr<Box> make_port_box(Box* subpatcher, bool is_inlet);
void set_ports(Box& subpatcher, std::vector<Box*> inlets, std::vector<Box*> outlets);

// A box that is made and does nothing (a comment, a panel, ...).
std::unique_ptr<Box> make_inert_box();

} // namespace qsim

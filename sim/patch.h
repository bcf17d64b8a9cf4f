// Patches in quorbit-sim: the host's patcher files loaded with the boxes this
// host simulates, their cords followed as the host follows them, and the
// timing boxes run on the simulated clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host_api.h"

namespace qsim {

// What the patches need of the host that runs them.
struct PatchHost {
    // Prints one output line; an error line counts for --strict.
    std::function<void(const std::string& line, bool error)> print;
    // Why NAME cannot name an object as `new` would take it ("" when it can);
    // a name in use is not looked at here.
    std::function<std::string(const std::string& name)> name_refusal;
    // Whether an object of the script (or a patch's plug-in box) holds NAME.
    std::function<bool(const std::string& name)> object_exists;
    // Whether a plug-in provides the class (loaded, or its file is there).
    std::function<bool(const std::string& class_name)> has_class;
    // Creates an object as `new NAME CLASS ATOM...` does, printing what that
    // prints; NULL when none was made.
    std::function<t_object*(const std::string& name, const std::string& class_name,
                            const std::vector<t_atom>& atoms)>
        create;
    // Sends a message to an object as a script line does, printing the
    // host's note when it is not understood or has bad arguments.
    std::function<void(t_object* obj, const std::string& name, t_symbol* selector, long argc,
                       const t_atom* argv)>
        send;
};

class PatchGraph;

// Every patch loaded in a run, and what their boxes do. One thread at a
// time drives them: the host's main thread, or its scheduler thread while
// the main thread waits for it.
class Patches {
public:
    explicit Patches(PatchHost host);
    ~Patches();

    Patches(const Patches&) = delete;
    Patches& operator=(const Patches&) = delete;

    // Loads a patcher file's text (LABEL names it in refusals): makes its
    // boxes, connects them, registers its dictionaries and fires its
    // loadbangs. "" when it was loaded; otherwise why it was refused, and
    // nothing of it was made.
    std::string load(std::string_view text, const std::string& label);

    // Whether a patch box is named NAME.
    bool has_box(const std::string& name) const;
    // The names of the boxes that `click` takes, in the order they were made.
    std::vector<std::string> clickable() const;
    // Clicks the box: "" when it was clicked, else why not.
    std::string click(const std::string& name);
    // Sends the message to the box's left inlet, as a message box wired to
    // it would; false when no patch box (other than a plug-in object's) has
    // that name.
    bool send(const std::string& name, t_symbol* selector, long argc, const t_atom* argv);

    // An outlet call of an object: along the lines from that outlet when the
    // object is a patch box (after the host printed it).
    void object_output(t_object* obj, int outlet, t_symbol* selector, long argc,
                       const t_atom* argv);
    // The object is about to be freed: its box does nothing from now on and
    // its name is no longer a patch box's.
    void object_freed(t_object* obj);

    // Whether a patch holds a metro or a defer box, so that a wait must go
    // through wait() below.
    bool has_timing() const;
    // Moves the simulated clock by ms (virtual), or lets ms of wall-clock
    // time pass (real time), sending each metro's bangs when they fall due
    // among the library's work, then settles.
    void wait(double ms, bool realtime);
    // A simulated instant has settled (the library's settle hook, on the
    // main thread): the messages deferred until then go out.
    void instant_settled();

    // Forgets every patch, printing nothing; the objects of plug-in boxes
    // stay the host's, to free.
    void clear();

private:
    std::unique_ptr<PatchGraph> graph_;
};

} // namespace qsim

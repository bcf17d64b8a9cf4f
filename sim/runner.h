// Runs message scripts against the plug-ins and the simulated rig, printing
// what the objects output, what they post and, when asked, every library call.
#pragma once

#include <atomic>
#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host_api.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "text.h"

namespace qsim {

// While a runner lives, a crash (a fault or an abort) flushes its output
// before the process ends, so that the lines printed before it are kept.
void install_crash_flush(std::FILE* out);
void uninstall_crash_flush();

struct Options {
    std::string plugin_dir;
    std::vector<std::string> more_plugin_dirs; // searched after plugin_dir, in order
    bool trace = false;
    bool realtime = false;
    bool picture = false; // record what the run does for its picture (--svg)
};

class Picture;
class Patches;

class Runner {
public:
    // Output goes to `out`, hints for a person (suggestions, notes) to
    // `hints`; the runner installs the host's and the library's hooks for its
    // lifetime (one runner at a time).
    Runner(Options options, std::FILE* out, std::FILE* hints = stderr);
    ~Runner();

    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs a script: false when a line could not be run (its error printed),
    // which ends a script run from a file. An interactive session reports the
    // error and goes on, and its line "help" prints the commands on the
    // hints stream. A byte-order mark at the start and the carriage return of
    // a CRLF line ending are not part of the lines.
    bool run_stream(std::istream& in, bool interactive);

    // Runs one line (numbered for error messages): false when it could not be
    // parsed, named an unknown object or asked for something impossible.
    bool run_line(std::string_view line, long number);

    // The script whose lines run next: a patch file it names is found beside
    // it. Without one, in the working folder.
    void set_script_path(const std::string& path);

    // The patches loaded by the script's patch lines.
    Patches& patches() { return *patches_; }

    // Loads the plug-in of the class and prints what it registered: one
    // "message SELECTOR TYPE..." line per message in registration order, then
    // one "attribute NAME TYPE" line per attribute. false, with the host's
    // note printed, when no plug-in provides the class.
    bool list_class(const std::string& name);

    // The folders plug-ins are loaded from, in the order they are searched.
    std::vector<std::string> plugin_dirs() const;

    // The classes of the plug-in folder, for a person: one line each on the
    // hints stream, or a note that the folder holds none or is no folder.
    void list_classes();

    // The script commands for a person, one line each with what it does,
    // then the "sim" commands; each line ends with a line break.
    static std::string command_help();

    // Whether the run has printed an error of a plug-in or a message the
    // host could not deliver: an "error NAME: ..." line, a message not
    // understood or with bad arguments, a failed creation, or a class that
    // could not be had.
    bool printed_errors() const { return printed_errors_; }

    // The object created under the name, or NULL.
    t_object* object(const std::string& name) const;
    // The channel handle of the object of that name, or NULL.
    QuorbitHandle handle(const std::string& name);

    // Frees every object still alive and unregisters every dictionary, printing
    // nothing.
    void release_all();

    // The picture of the run until now, as an SVG document; empty when the
    // runner was not asked to record one.
    std::string picture_svg();

    // Writes out what the output holds. Output lines are flushed each at
    // once only at a prompt or in real time; otherwise at the end of a
    // script, before a hint, when the runner goes and when a crash ends the
    // process.
    void flush();

private:
    // What a line came to: it ran, or it was refused for a reason, with
    // hints for a person. The runner prints a refusal as "host: line N:
    // REASON" and each hint after it, on the hints stream, as "host: line N:
    // HINT".
    struct LineResult {
        bool ran = true;
        std::string reason;
        std::vector<std::string> hints;
        // Adds the hint "did you mean" the name closest to word, when one is.
        LineResult suggest(std::string_view word, const std::vector<std::string>& names) &&;
    };
    static LineResult refused(std::string reason);
    // Prints a refusal; whether the line ran.
    bool report(const LineResult& result);

    // Prints a line of output; an error line also counts for printed_errors.
    void print(const std::string& line, bool error = false);
    // Prints a hint for a person on the hints stream.
    void hint(const std::string& line);
    // "line N: " for the hints of the line being run; empty outside a script.
    std::string where() const;
    // The hint of the line being run, printed at once: "did you mean" the
    // name closest to word.
    void suggest(std::string_view word, const std::vector<std::string>& names);
    // The hints of a creation: a mistyped creation key or attribute argument.
    void suggest_creation(t_class* c, const std::vector<t_atom>& atoms);
    void settle();

    // A command line as its handler gets it: the line's text, its tokens
    // (the command word first) and the command's usage text.
    struct Line {
        std::string_view text;
        const std::vector<Token>& tokens;
        std::string_view usage;
    };
    // One command of the script language, or one "sim" command: its word,
    // its usage (the word and its arguments), and its handler. A command
    // whose JSON rest is not split into atoms gets the line lexed up to it.
    // What it does, in a few words, is the help's.
    struct Command {
        std::string_view word;
        std::string_view usage;
        LineResult (Runner::*run)(const Line& line);
        bool json_rest = false;
        std::string_view summary = {};
    };
    static const Command commands_[];
    static const Command sim_commands_[];
    // The command of that word, or NULL.
    static const Command* find_command(std::span<const Command> table, std::string_view word);
    LineResult usage(const Line& line);

    LineResult command_new(const Line& line);
    LineResult command_free(const Line& line);
    LineResult command_dict(const Line& line);
    LineResult command_wait(const Line& line);
    LineResult command_echo(const Line& line);
    LineResult command_trace(const Line& line);
    LineResult command_time(const Line& line);
    LineResult command_stats(const Line& line);
    LineResult command_sysmem(const Line& line);
    LineResult command_refs(const Line& line);
    LineResult command_sim(const Line& line);
    LineResult command_patch(const Line& line);
    LineResult command_click(const Line& line);

    // The "sim" commands; a control's explanation of why it could not act
    // refuses the line (sim_done), and the object named by token i gives its
    // channel handle (sim_named).
    LineResult sim_done(const Line& line, const std::string& why);
    LineResult sim_named(const Line& line, std::size_t i, QuorbitHandle* h);
    LineResult sim_fail(const Line& line);
    LineResult sim_clear(const Line& line);
    LineResult sim_ranges(const Line& line);
    LineResult sim_property_done(const Line& line, const std::string& why, bool settable_only);
    LineResult sim_set(const Line& line);
    LineResult sim_get(const Line& line);
    LineResult sim_presence(const Line& line);
    LineResult sim_error(const Line& line);
    LineResult sim_event(const Line& line);
    LineResult sim_respond(const Line& line);
    LineResult sim_leds(const Line& line);
    LineResult sim_enums(const Line& line);
    LineResult sim_enum(const Line& line);
    LineResult sim_rig(const Line& line);
    LineResult command_scheduler(const Line& line);
    // NAME SELECTOR ATOM...: sent on the main thread, or on the host's
    // scheduler thread when scheduler is true.
    LineResult command_message(const std::vector<Token>& t, bool scheduler = false);

    t_class* load_class(const std::string& name);
    // Why NAME cannot name a new object, or "" (a name in use aside).
    static std::string name_refusal(const std::string& name);
    // Creates an object as `new` does, printing what it prints; NULL when
    // none was made.
    t_object* make_object(const std::string& name, const std::string& class_name,
                          const std::vector<t_atom>& atoms);
    // Sends a message to an object as a script line does, printing the
    // host's note when it is not understood or has bad arguments.
    void send_to_object(t_object* obj, const std::string& name, t_symbol* selector, long argc,
                        const t_atom* argv);
    void report_send(t_object* obj, const std::string& name, std::string_view selector,
                     qhost::SendResult sent);
    // Why a class that no plug-in file provides was not found, for a person:
    // the folders searched and what they hold, and each that is no folder.
    std::vector<std::string> plugin_folder_notes(const std::string& class_name) const;
    // That the plug-in folder dir is no folder; empty when it is one.
    static std::string plugin_folder_problem(const std::string& dir);
    LineResult object_named(const Token& t, t_object** obj);
    // That the channels a new object's addressing matches are held by the
    // objects of these handles, for a person.
    std::string held_note(const std::vector<QuorbitHandle>& holders);
    // A refusal of a name that no object has, recalling that the name's
    // creation failed when it did.
    LineResult unknown_name(LineResult refusal, const std::string& name) const;
    // After a message: the names of the enumeration whose value a post of the
    // message refused, with the closest to what was sent.
    void suggest_enum_names(const std::vector<t_atom>& atoms);

    void on_outlet(t_object* obj, int outlet, t_symbol* selector, short argc, const t_atom* argv);
    void on_console(t_object* obj, const char* text);
    void set_tracing(bool on);
    void on_trace(std::string_view function, const std::vector<qlib::TraceArg>& args);
    void on_create(QuorbitHandle h);
    void on_delete(QuorbitHandle h);
    std::string trace_arg(const qlib::TraceArg& a);

    Options options_;
    std::FILE* out_;
    std::FILE* hints_;
    std::atomic<bool> printed_errors_{false}; // set by posts on library threads too
    long line_number_ = 0;

    std::mutex print_mutex_;
    bool quiet_ = false;            // guarded by print_mutex_
    bool flush_each_line_ = false;  // interactive or real time
    bool failure_ends_run_ = false; // a failing line ends a script run from a file

    std::map<std::string, t_object*> objects_;
    std::vector<std::string> creation_order_;
    // Names whose `new` failed, with its line, until an object takes them.
    std::map<std::string, long> failed_creations_;
    // The enumeration a post of the message being sent said a value is not
    // of (guarded by print_mutex_: posts may come from the scheduler thread).
    std::string refused_enum_;
    // Plug-in files tried, by class, with why one could not be loaded.
    std::map<std::string, std::string> load_errors_;

    std::mutex names_mutex_; // handle names are read on library threads too
    std::unordered_map<QuorbitHandle, std::string> handle_names_;
    std::map<std::string, QuorbitHandle> name_handles_;
    std::string constructing_; // the NAME of a `new` in progress
    // The selector of the last message line and its symbol (NULL while no
    // symbol of that text existed).
    LexResult lexed_; // the line being run, its storage kept for the next
    std::string selector_text_;
    t_symbol* selector_symbol_ = nullptr;

    std::atomic<bool> tracing_{false}; // trace lines are printed
    std::unique_ptr<Picture> picture_; // what the run does, for --svg
    std::unique_ptr<Patches> patches_; // the boxes of the patch lines
    std::string script_folder_;        // where a patch line's file is found
};

} // namespace qsim

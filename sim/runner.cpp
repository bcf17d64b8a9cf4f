#include "runner.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "host_control.h"
#include "host_platform.h"
#include "json_dict.h"
#include "patch.h"
#include "picture.h"
#include "suggest.h"

namespace qsim {

namespace {

// A UTF-8 byte-order mark, which a script may begin with.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The line "help" alone (a comment may follow).
bool is_help_line(std::string_view line) {
    const LexResult lexed = lex_line(line);
    return lexed.error.empty() && lexed.tokens.size() == 1 &&
           lexed.tokens[0].kind == Token::Kind::symbol && lexed.tokens[0].text == "help";
}

// The reserve tests the size first because the subtraction is unsigned: with one token and from 2
// it would wrap to a huge count instead of giving no atoms.
std::vector<t_atom> token_atoms(const std::vector<Token>& t, std::size_t from) {
    std::vector<t_atom> atoms;
    atoms.reserve(t.size() > from ? t.size() - from : 0);
    for (std::size_t i = from; i < t.size(); i++)
        atoms.push_back(token_atom(t[i]));
    return atoms;
}

// The rest of a line's tokens as one text, as typed (quoted ones unquoted).
std::string joined_text(const std::vector<Token>& t, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < t.size(); i++) {
        // One space stands between tokens, however many the line had there. A from at or past the
        // end gives an empty text.
        if (i > from)
            text += ' ';
        text += t[i].text;
    }
    return text;
}

// A result code, in decimal or as 0x followed by hexadecimal digits.
std::optional<int32_t> read_code(const Token& t) {
    // Signed and unsigned spellings of a 32-bit code are both taken: -1 and 4294967295 have the
    // same low 32 bits and give the same result. Anything outside both ranges falls through to
    // nullopt.
    if (t.kind == Token::Kind::integer && t.integer >= INT32_MIN && t.integer <= UINT32_MAX)
        return static_cast<int32_t>(static_cast<uint32_t>(t.integer & 0xffffffff));
    // Ten characters are the prefix and eight hexadecimal digits, which fill 32 bits exactly. So
    // 0xffffffff is read as -1, 0x1ffffffff is too long to be a code, and a bare 0x has nothing to
    // read.
    if (t.kind == Token::Kind::symbol && t.text.size() > 2 && t.text.size() <= 10 &&
        (t.text.rfind("0x", 0) == 0 || t.text.rfind("0X", 0) == 0)) {
        char* end = nullptr;
        unsigned long v = std::strtoul(t.text.c_str() + 2, &end, 16);
        // strtoul stops at the first character it cannot use, so the end must be the terminator:
        // 0x12zz stops at the z and is no code.
        if (*end == '\0')
            return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    return std::nullopt;
}

// Whole numbers count as reals too, so "wait 5" and "wait 5.0" mean the same. A symbol gives
// nullopt, which the callers turn into their usage text.
std::optional<double> read_real(const Token& t) {
    if (t.kind == Token::Kind::integer)
        return static_cast<double>(t.integer);
    if (t.kind == Token::Kind::real)
        return t.real;
    return std::nullopt;
}

// An object's name: a word of letters, digits, '_', '-' and '.' that begins
// with a letter, so that every output line names its object plainly.
bool is_object_word(std::string_view name) {
    // The ranges are spelled out rather than left to isalpha, whose answer depends on the locale
    // and which must not be given negative char values. Bytes of non-ASCII letters are therefore
    // no letters here.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto inner = [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    };
    // The test for empty comes first, since name[0] of an empty view must not be read.
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), inner);
}

// Words that begin lines of the host's own output, reserved like the commands.
bool is_line_word(std::string_view name) {
    return name == "host" || name == "error" || name == "lib" || name == "print";
}

// The longest wait, in milliseconds: its deadline stays far inside the
// clocks' range.
constexpr double longest_wait = 1e12;

// High half first, always two digits: 0x2f gives "2f" and 5 gives "05".
std::string hex_byte(uint8_t b) {
    const char* digits = "0123456789abcdef";
    return {digits[b >> 4], digits[b & 15]};
}

// Reads four bytes from c without a length, so the caller must have checked that many are there,
// as trace_arg() does.
std::string color_text(const uint8_t* c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
           std::to_string(c[3]);
}

bool is_symbol(const Token& t) {
    return t.kind == Token::Kind::symbol;
}

// The hint "did you mean" the name closest to word, when one is.
std::optional<std::string> did_you_mean(std::string_view word,
                                        const std::vector<std::string>& names) {
    if (std::optional<std::string> near = closest_name(word, names))
        return "did you mean " + format_symbol(*near) + "?";
    return std::nullopt;
}

// The output a crash flushes, and the signals that are crashes. Sanitizer
// builds keep the sanitizer's own handlers, which report the fault.
std::atomic<std::FILE*> crash_out{nullptr};
// SIGABRT is among them, so abort() and a failed assert() flush the output as well.
constexpr int crash_signals[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool keep_crash_handlers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// __has_feature is tested in an #if of its own, because a compiler that lacks it could not parse
// the call even behind a defined() in the same condition.
constexpr bool keep_crash_handlers = true;
#else
constexpr bool keep_crash_handlers = false;
#endif
#else
constexpr bool keep_crash_handlers = false;
#endif

// The exchange hands the stream to one caller at most: a second crash signal, on another thread or
// during the flush, finds nullptr and goes straight on to the default action.
extern "C" void flush_on_crash(int sig) {
    // The process is ending: the lines printed so far are written out, then
    // the signal ends it as it would have.
    if (std::FILE* out = crash_out.exchange(nullptr))
        std::fflush(out);
    // The default action must be back before the raise, or the signal would enter this handler
    // again instead of ending the process.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void install_crash_flush(std::FILE* out) {
    if (keep_crash_handlers)
        return;
    // Stored before the handlers go in, so that one which runs at once already finds the stream.
    crash_out = out;
    for (int sig : crash_signals)
        std::signal(sig, flush_on_crash);
}

void uninstall_crash_flush() {
    if (keep_crash_handlers)
        return;
    // The stream is let go before the handlers are: a signal that comes in between finds nothing
    // to flush, and the caller may close the stream afterwards.
    crash_out = nullptr;
    // The signals go back to the default action, not to handlers that were there before
    // install_crash_flush().
    for (int sig : crash_signals)
        std::signal(sig, SIG_DFL);
}

Runner::Runner(Options options, std::FILE* out, std::FILE* hints)
    : options_(std::move(options)), out_(out), hints_(hints) {
    PatchHost patch_host;
    patch_host.print = [this](const std::string& line, bool error) { print(line, error); };
    patch_host.name_refusal = [](const std::string& name) { return name_refusal(name); };
    patch_host.object_exists = [this](const std::string& name) {
        return objects_.count(name) != 0;
    };
    // A patch names a class by a plain word, never a path: a patch file
    // from elsewhere cannot make the host load a module outside the plug-in
    // folder.
    patch_host.has_class = [this](const std::string& name) {
        std::error_code ec;
        if (!is_object_word(name))
            return false;
        return qhost::find_class(name) ||
               std::filesystem::exists(
                   std::filesystem::path(options_.plugin_dir) / (name + QUORBIT_PLUGIN_SUFFIX), ec);
    };
    patch_host.create = [this](const std::string& name, const std::string& class_name,
                               const std::vector<t_atom>& atoms) {
        return make_object(name, class_name, atoms);
    };
    patch_host.send = [this](t_object* obj, const std::string& name, t_symbol* selector, long argc,
                             const t_atom* argv) {
        send_to_object(obj, name, selector, argc, argv);
    };
    patches_ = std::make_unique<Patches>(std::move(patch_host));
    qhost::set_outlet_hook(
        [this](t_object* obj, int outlet, t_symbol* selector, short argc, const t_atom* argv) {
            on_outlet(obj, outlet, selector, argc, argv);
        });
    qhost::set_console_hook([this](t_object* obj, const char* text) { on_console(obj, text); });
    if (options_.picture) {
        picture_ = std::make_unique<Picture>();
        qlib::set_completion_hook(
            [this](QuorbitHandle h, int32_t code) { picture_->completed(h, code); });
    }
    qhost::set_strict_hook([this](t_object* obj, const char* text) {
        print("host: strict: " + (obj ? qhost::object_label(obj) : std::string("host")) + ": " +
              text);
    });
    set_tracing(options_.trace);
    qlib::set_create_hook([this](QuorbitHandle h) { on_create(h); });
    qlib::set_delete_hook([this](QuorbitHandle h) { on_delete(h); });
    // What the plug-ins hand to the main thread runs as each simulated
    // instant settles, then what the patches' defer boxes hold.
    qlib::set_settle_hook([this] {
        qhost::run_queue();
        patches_->instant_settled();
    });
    qlib::set_realtime(options_.realtime);
    // In real time library threads print while the wall clock runs, so each
    // line goes out at once; otherwise output is flushed at the end, before
    // a hint, at a prompt and when a crash ends the process.
    flush_each_line_ = options_.realtime;
    install_crash_flush(out_);
}

Runner::~Runner() {
    // Objects are freed while the hooks still stand, because their deletion is reported through
    // on_delete() and the settle hook still has to run what they handed to the main thread.
    // release_all() silences print() first, so none of this shows in the output.
    release_all();
    qlib::set_settle_hook(nullptr);
    flush();
    uninstall_crash_flush();
    // print() has been silenced by now and would drop this line, so it is written to standard
    // error directly.
    if (long stray = qhost::off_main_thread_outputs())
        std::fprintf(stderr, "quorbit-sim: %ld outlet calls or posts came off the main thread\n",
                     stray);
    qlib::set_trace_hook(nullptr);
    qlib::set_create_hook(nullptr);
    qlib::set_delete_hook(nullptr);
    qlib::set_completion_hook(nullptr);
    qhost::set_outlet_hook(nullptr);
    qhost::set_console_hook(nullptr);
    qhost::set_strict_hook(nullptr);
}

void Runner::print(const std::string& line, bool error) {
    // Symbols come quoted with their control characters escaped; whatever
    // else a line carries (a posted text, a name in a host note) is escaped
    // here, so that every line stays one line.
    const std::string shown = escape_controls(line);
    std::lock_guard<std::mutex> lock(print_mutex_);
    // An error dropped while quiet does not count: printed_errors_ is set only for a line that
    // really goes out, so the test must come before it.
    if (quiet_)
        return;
    if (error)
        printed_errors_ = true;
    std::fputs(shown.c_str(), out_);
    std::fputc('\n', out_);
    if (flush_each_line_)
        std::fflush(out_);
}

void Runner::flush() {
    std::lock_guard<std::mutex> lock(print_mutex_);
    std::fflush(out_);
}

void Runner::hint(const std::string& line) {
    // Hints go to standard error and belong to the line being run, so a hint
    // for the line that ends a run still follows it there.
    const std::string shown = escape_controls(line);
    // The same mutex as print() takes, so that no line from a library thread comes between the
    // flush of the output and the hint. Unlike print(), this does not look at quiet_.
    std::lock_guard<std::mutex> lock(print_mutex_);
    if (!hints_)
        return;
    // What the output holds so far goes first, so that both streams sent to
    // one file keep their order.
    std::fflush(out_);
    std::fputs(shown.c_str(), hints_);
    std::fputc('\n', hints_);
    std::fflush(hints_);
}

// A refusal has ran false, and report() prints its reason and, in a script, ends the run.
// Returning {} counts as having run. Commands use that also after a failure they have printed
// themselves, such as a class that cannot be had or a message not understood, so the script goes
// on after those.
Runner::LineResult Runner::refused(std::string reason) {
    return {false, std::move(reason), {}};
}

// Made for chaining onto a temporary, as in refused(...).suggest(...): the result is moved out by
// value, so nothing refers to the temporary afterwards. Without a close name it comes back
// unchanged.
Runner::LineResult Runner::LineResult::suggest(std::string_view word,
                                               const std::vector<std::string>& names) && {
    if (std::optional<std::string> near = did_you_mean(word, names))
        hints.push_back(*near);
    return std::move(*this);
}

std::string Runner::where() const {
    // A run of --list has no line to name.
    return line_number_ > 0 ? "line " + std::to_string(line_number_) + ": " : "";
}

void Runner::suggest(std::string_view word, const std::vector<std::string>& names) {
    if (std::optional<std::string> near = did_you_mean(word, names))
        hint("host: " + where() + *near);
}

namespace {

// The classes the plug-in folder provides: its files with the plug-in suffix.
std::vector<std::string> plugin_classes(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code makes a folder that cannot be opened an empty range instead of an exception,
    // so the caller simply has no names to suggest.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == QUORBIT_PLUGIN_SUFFIX)
            names.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order. Sorting makes the list, and so the hint drawn from
    // it, the same on each system.
    std::sort(names.begin(), names.end());
    return names;
}

// The classes of the folder whose files load as plug-ins (a module with a
// main): a build's folder holds the host layer and the library beside them.
std::vector<std::string> loadable_classes(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& name : plugin_classes(dir)) {
        const std::filesystem::path file =
            std::filesystem::path(dir) / (name + QUORBIT_PLUGIN_SUFFIX);
        if (qplatform::load_plugin_module(file.string()).main)
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> attribute_names(const t_class* c) {
    std::vector<std::string> names;
    for (const qhost::AttrInfo& a : qhost::class_attrs(c))
        names.push_back(a.name);
    return names;
}

} // namespace

// command_new() calls this whether or not the object was made. Keys keep their "=" and flags their
// "@", so that a word is compared with names written in the same form.
void Runner::suggest_creation(t_class* c, const std::vector<t_atom>& atoms) {
    // The creation keys of every class are its attributes' names ("hubport=1"
    // sets what "@hubport 1" sets).
    const std::vector<std::string> attributes = attribute_names(c);
    std::vector<std::string> keys, flags;
    for (const std::string& a : attributes) {
        keys.push_back(a + "=");
        flags.push_back("@" + a);
    }
    for (const t_atom& a : atoms) {
        if (a.a_type != A_SYM)
            continue;
        const std::string_view text = a.a_w.w_sym->s_name;
        if (text.starts_with("@")) {
            suggest(text, flags);
        } else if (std::size_t equals = text.find('='); equals != std::string_view::npos) {
            // Only the part up to and including "=" is compared, so the value does not add to the
            // distance. For "hubprt=1" the key is "hubprt="; when the closest is "hubport=", the
            // value is put back and the one candidate is "hubport=1".
            std::string_view key = text.substr(0, equals + 1);
            if (std::optional<std::string> near = closest_name(key, keys))
                suggest(text, {*near + std::string(text.substr(equals + 1))});
        }
    }
}

void Runner::settle() {
    qlib::settle();
}

bool Runner::report(const LineResult& result) {
    if (result.ran)
        return true;
    const std::string prefix = "host: line " + std::to_string(line_number_) + ": ";
    {
        // When this line ends the run, nothing may follow it: output from
        // library threads (a completion's post with --realtime) is dropped
        // from the moment it is printed.
        const std::string shown = escape_controls(prefix + result.reason);
        std::lock_guard<std::mutex> lock(print_mutex_);
        // An earlier refusal has already ended the run, so neither this reason nor its hints are
        // shown.
        if (quiet_)
            return false;
        std::fputs((shown + "\n").c_str(), out_);
        if (flush_each_line_ || failure_ends_run_)
            std::fflush(out_);
        // Set under the same lock as the reason was printed, so no other thread can print a line
        // between the two.
        if (failure_ends_run_)
            quiet_ = true;
    }
    // The lock is released before this, because hint() takes the same mutex, which is not
    // recursive. The hints still appear after quiet_ is set, since hint() does not look at it.
    for (const std::string& h : result.hints)
        hint(prefix + h);
    return false;
}

bool Runner::run_stream(std::istream& in, bool interactive) {
    std::string line;
    long number = 0;
    bool all_ran = true;
    // A person at a terminal sees each answer as its line runs.
    const bool flushed_before = flush_each_line_;
    flush_each_line_ = flushed_before || interactive;
    struct Restore {
        Runner* runner;
        bool flushed;
        ~Restore() {
            runner->flush_each_line_ = flushed;
            runner->flush();
        }
    } restore{this, flushed_before};
    if (interactive)
        hint("quorbit-sim: one command a line; help lists them; the end of input ends the run");
    for (;;) {
        if (interactive) {
            std::lock_guard<std::mutex> lock(print_mutex_);
            std::fputs("> ", out_);
            std::fflush(out_);
        }
        if (!std::getline(in, line))
            break;
        if (number == 0 && line.rfind(byte_order_mark, 0) == 0)
            line.erase(0, byte_order_mark.size());
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        number++;
        // A person's "help" is no script command: the line does nothing else.
        if (interactive && is_help_line(line)) {
            const std::string text = command_help();
            std::string_view help = text;
            for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;
                 help.remove_prefix(end + 1))
                hint(std::string(help.substr(0, end)));
            continue;
        }
        failure_ends_run_ = !interactive;
        const bool ran = run_line(line, number);
        failure_ends_run_ = false;
        if (!ran) {
            all_ran = false;
            if (!interactive)
                return false;
        }
    }
    if (interactive)
        print("");
    return all_ran;
}

// ---- The commands ------------------------------------------------------------

const Runner::Command Runner::commands_[] = {
    {"new", "new NAME CLASS ATOM...", &Runner::command_new, false,
     "create an object of CLASS, named NAME"},
    {"free", "free NAME", &Runner::command_free, false, "destroy the object"},
    {"dict", "dict NAME JSON", &Runner::command_dict, true, "register a host dictionary from JSON"},
    {"wait", "wait MS (a number of milliseconds, 0 to 1e12)", &Runner::command_wait, false,
     "advance the simulated clock by MS ms"},
    {"echo", "echo ATOM...", &Runner::command_echo, false, "print the atoms"},
    {"trace", "trace on | trace off", &Runner::command_trace, false,
     "print every library call, or stop"},
    {"time", "time", &Runner::command_time, false, "print the simulated time"},
    {"stats", "stats", &Runner::command_stats, false, "print the host memory blocks in use"},
    {"sysmem", "sysmem fail N (N a whole number, 0 to cancel)", &Runner::command_sysmem, false,
     "fail the Nth host memory request from now"},
    {"refs", "refs NAME", &Runner::command_refs, false,
     "print the references held to dictionary NAME"},
    {"sim", "sim COMMAND ARGUMENTS...", &Runner::command_sim, false,
     "drive the simulated rig (below)"},
    {"scheduler", "scheduler NAME SELECTOR ATOM...", &Runner::command_scheduler, false,
     "send a message from the scheduler thread"},
    {"patch", "patch FILE", &Runner::command_patch, false,
     "load a patcher file and name its boxes"},
    {"click", "click NAME", &Runner::command_click, false,
     "click a patch's message box, button, toggle"},
};

// In the order of their "did you mean".
const Runner::Command Runner::sim_commands_[] = {
    {"fail", "sim fail FUNCTION CODE [DETAIL]", &Runner::sim_fail},
    {"fail-always", "sim fail-always FUNCTION CODE [DETAIL]", &Runner::sim_fail},
    {"clear", "sim clear", &Runner::sim_clear},
    {"ranges", "sim ranges on | sim ranges off", &Runner::sim_ranges},
    {"set", "sim set NAME PROPERTY VALUE", &Runner::sim_set},
    {"get", "sim get NAME PROPERTY", &Runner::sim_get},
    {"attach", "sim attach NAME | sim detach NAME", &Runner::sim_presence},
    {"detach", "sim attach NAME | sim detach NAME", &Runner::sim_presence},
    {"error", "sim error NAME CODE DESCRIPTION", &Runner::sim_error},
    {"event", "sim event NAME EVENT VALUE", &Runner::sim_event},
    {"respond", "sim respond NAME BYTE...", &Runner::sim_respond},
    {"leds", "sim leds NAME FIRST LAST", &Runner::sim_leds},
    {"enums", "sim enums", &Runner::sim_enums},
    {"enum", "sim enum TYPE", &Runner::sim_enum},
    {"rig", "sim rig", &Runner::sim_rig},
};

// The match is exact and case-sensitive. The result points into the static table passed in, so it
// may be kept while the line runs.
const Runner::Command* Runner::find_command(std::span<const Command> table, std::string_view word) {
    for (const Command& c : table)
        if (c.word == word)
            return &c;
    return nullptr;
}

namespace {

// A command's usage as the help lists it: its words, without the note in
// brackets that a refused line's usage adds.
std::string_view usage_words(std::string_view usage) {
    return usage.substr(0, usage.find(" ("));
}

// The distinct usages of the sim commands, in the table's order (attach and
// detach share theirs).
template <class Table> std::vector<std::string_view> distinct_usages(const Table& table) {
    std::vector<std::string_view> usages;
    for (const auto& c : table)
        if (std::find(usages.begin(), usages.end(), c.usage) == usages.end())
            usages.push_back(c.usage);
    return usages;
}

} // namespace

std::string Runner::command_help() {
    constexpr std::string_view message = "NAME SELECTOR ATOM...";
    std::size_t width = message.size();
    for (const Command& c : commands_)
        width = std::max(width, usage_words(c.usage).size());
    std::string text = "Script commands (one a line; # starts a comment):\n";
    auto row = [&](std::string_view usage, std::string_view summary) {
        std::string line = "  " + std::string(usage);
        if (!summary.empty())
            line += std::string(width + 2 - usage.size(), ' ') + std::string(summary);
        text += line + "\n";
    };
    row(message, "send NAME a message, or set an attribute");
    for (const Command& c : commands_)
        row(usage_words(c.usage), c.summary);
    text += "sim commands (a line \"sim\" alone lists their arguments):\n";
    std::string line = " ";
    for (const Command& c : sim_commands_) {
        if (line.size() + 1 + c.word.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(c.word);
    }
    return text + line + "\n";
}

Runner::LineResult Runner::usage(const Line& line) {
    return refused("usage: " + std::string(line.usage));
}

// Prints the atoms, not the typed text, so numbers and symbols appear as the lexer read them.
Runner::LineResult Runner::command_echo(const Line& line) {
    std::vector<t_atom> atoms = token_atoms(line.tokens, 1);
    print(format_atoms(atoms.data(), static_cast<long>(atoms.size())));
    return {};
}

Runner::LineResult Runner::command_time(const Line&) {
    print("host: time " + format_float(qlib::now_ms()));
    return {};
}

Runner::LineResult Runner::command_stats(const Line&) {
    print("host: sysmem " + std::to_string(qhost::sysmem_live()));
    return {};
}

// Returns false only for a refused line. An empty line or one that cannot be lexed returns before
// settle() and the picture's look, as no command has run.
bool Runner::run_line(std::string_view line, long number) {
    line_number_ = number;

    // A dict line's JSON text is not split into atoms: the command word and
    // the name are lexed from the text before the first brace or bracket,
    // and the rest is handed over as it stands. Every other line is lexed
    // once, whole, into storage kept from line to line.
    std::size_t start = 0;
    while (start < line.size() && is_space(line[start]))
        start++;
    std::size_t stop = start;
    while (stop < line.size() && !is_space(line[stop]))
        stop++;
    const Command* json = find_command(commands_, line.substr(start, stop - start));
    LineResult result;
    if (json && json->json_rest) {
        // Without a brace or bracket find_first_of gives npos, and the min then lexes the whole
        // line. For dict foo {"a":1} the text lexed is "dict foo ", two tokens, while the Line
        // still carries the full text from which command_dict() takes the JSON.
        lex_line(line.substr(0, std::min(line.size(), line.find_first_of("{["))), lexed_);
        result = (this->*json->run)(Line{line, lexed_.tokens, json->usage});
    } else {
        lex_line(line, lexed_);
        if (!lexed_.error.empty())
            return report(refused(lexed_.error));
        const std::vector<Token>& t = lexed_.tokens;
        if (t.empty())
            return true;
        // Commands are looked up before objects, which is why command_new() refuses their words as
        // names. A first token that is a number is no command and goes to command_message(), which
        // refuses it.
        const Command* c = is_symbol(t[0]) ? find_command(commands_, t[0].text) : nullptr;
        result = c ? (this->*c->run)(Line{line, t, c->usage}) : command_message(t);
    }
    // A refusal is printed before what the line set off is delivered.
    const bool ran = report(result);
    settle();
    if (picture_)
        picture_->line_done();
    return ran;
}

t_class* Runner::load_class(const std::string& name) {
    if (t_class* c = qhost::find_class(name))
        return c;
    auto tried = load_errors_.find(name);
    if (tried == load_errors_.end()) {
        tried = load_errors_.emplace(name, std::string()).first;
        std::filesystem::path file;
        std::error_code ec;
        for (const std::string& dir : plugin_dirs()) {
            file = std::filesystem::path(dir) / (name + QUORBIT_PLUGIN_SUFFIX);
            if (std::filesystem::exists(file, ec))
                break;
        }
        if (std::filesystem::exists(file, ec)) {
            qplatform::LoadedModule m = qplatform::load_plugin_module(file.string());
            if (m.main)
                m.main();
            else
                tried->second = "cannot load " + file.string() + ": " + m.error;
        }
    }
    if (t_class* c = qhost::find_class(name))
        return c;
    // Why the class cannot be had: the file's load error, or no file.
    print("host: " + name + ": " + (tried->second.empty() ? "no such object" : tried->second),
          true);
    if (tried->second.empty()) {
        // A close name points at a slip; none, at the folder.
        std::vector<std::string> classes;
        for (const std::string& dir : plugin_dirs())
            for (std::string& found : loadable_classes(dir))
                classes.push_back(std::move(found));
        if (did_you_mean(name, classes))
            suggest(name, classes);
        else
            for (const std::string& note : plugin_folder_notes(name))
                hint("host: " + where() + note);
    }
    return nullptr;
}

std::vector<std::string> Runner::plugin_dirs() const {
    std::vector<std::string> dirs{options_.plugin_dir};
    dirs.insert(dirs.end(), options_.more_plugin_dirs.begin(), options_.more_plugin_dirs.end());
    return dirs;
}

std::string Runner::plugin_folder_problem(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return {};
    const bool there = std::filesystem::exists(dir, ec);
    return "the plug-in folder " + dir + (there ? " is not a folder" : " does not exist") +
           " (--plugins DIR or QUORBIT_SIM_PLUGINS names another)";
}

std::vector<std::string> Runner::plugin_folder_notes(const std::string& class_name) const {
    std::vector<std::string> notes;
    std::vector<std::string> folders;
    for (const std::string& dir : plugin_dirs()) {
        if (std::string problem = plugin_folder_problem(dir); !problem.empty())
            notes.push_back(std::move(problem));
        else
            folders.push_back(dir);
    }
    if (folders.empty())
        return notes;
    const bool one = folders.size() == 1;
    std::string note = "no plug-in file " + class_name + QUORBIT_PLUGIN_SUFFIX +
                       " in the plug-in " + (one ? "folder " : "folders ");
    std::string holds;
    for (const std::string& dir : folders) {
        note += (&dir == &folders.front() ? "" : ", ") + dir;
        for (const std::string& c : loadable_classes(dir))
            holds += " " + c;
    }
    note += one ? ", which holds" : ", which hold";
    notes.push_back(note + (holds.empty() ? " none" : holds));
    return notes;
}

void Runner::list_classes() {
    for (const std::string& dir : plugin_dirs()) {
        if (std::string problem = plugin_folder_problem(dir); !problem.empty()) {
            hint("quorbit-sim: " + problem);
            continue;
        }
        const std::vector<std::string> classes = loadable_classes(dir);
        hint("quorbit-sim: the plug-in folder " + dir + " holds " +
             (classes.empty() ? "no class" : "these classes:"));
        for (const std::string& c : classes)
            hint("  " + c);
    }
}

bool Runner::list_class(const std::string& name) {
    t_class* c = load_class(name);
    if (!c)
        return false;
    for (const qhost::MethodInfo& m : qhost::class_methods(c)) {
        std::string line = "message " + format_symbol(m.name);
        for (short type : m.types) {
            line += ' ';
            // A type without a word is shown as "?", so the line still has one word for each
            // argument the message takes.
            const char* word = qhost::type_word(type);
            line += word ? word : "?";
        }
        print(line);
    }
    for (const qhost::AttrInfo& a : qhost::class_attrs(c))
        print("attribute " + format_symbol(a.name) + " " +
              format_symbol(a.type ? a.type->s_name : ""));
    return true;
}

std::string Runner::name_refusal(const std::string& name) {
    if (find_command(commands_, name) || is_line_word(name))
        return "\"" + name + "\" is a reserved word and cannot name an object";
    if (!is_object_word(name))
        return format_symbol(name) +
               " cannot name an object: a name is a word of letters, digits, _, - and "
               "., beginning with a letter";
    return "";
}

Runner::LineResult Runner::command_new(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() < 3 || !is_symbol(t[1]) || !is_symbol(t[2]))
        return usage(line);
    const std::string& name = t[1].text;
    if (std::string why = name_refusal(name); !why.empty())
        return refused(why);
    if (objects_.count(name) || patches_->has_box(name))
        return refused("an object named " + name + " exists already");
    make_object(name, t[2].text, token_atoms(t, 3));
    return {};
}

t_object* Runner::make_object(const std::string& name, const std::string& class_name,
                              const std::vector<t_atom>& atoms) {
    t_class* c = load_class(class_name);
    if (!c) {
        failed_creations_[name] = line_number_;
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(names_mutex_);
        constructing_ = name;
    }
    t_object* obj = qhost::new_object(c, name, static_cast<long>(atoms.size()), atoms.data());
    {
        std::lock_guard<std::mutex> lock(names_mutex_);
        constructing_.clear();
    }
    if (!obj) {
        print("host: new " + name + " failed", true);
        suggest_creation(c, atoms);
        failed_creations_[name] = line_number_;
        return nullptr;
    }
    suggest_creation(c, atoms);
    failed_creations_.erase(name);
    objects_[name] = obj;
    creation_order_.push_back(name);
    if (picture_)
        picture_->created(obj, handle(name), name, class_name);
    // Nothing will attach when no channel of the rig fits the addressing.
    if (QuorbitHandle h = handle(name))
        if (std::optional<qlib::AddressingMatch> m = qlib::addressing_match(h)) {
            if (!m->matches)
                hint("host: " + name + ": no device matches serialnumber=" +
                     std::to_string(m->serial_number) + " hubport=" + std::to_string(m->hub_port) +
                     " channel=" + std::to_string(m->channel) + " (see sim rig)");
            else if (!m->holders.empty())
                hint("host: " + name + ": " + held_note(m->holders));
        }
    return obj;
}

std::string Runner::held_note(const std::vector<QuorbitHandle>& holders) {
    std::string names;
    {
        std::lock_guard<std::mutex> lock(names_mutex_);
        for (QuorbitHandle h : holders) {
            auto it = handle_names_.find(h);
            names += (names.empty() ? "" : ", ") + (it == handle_names_.end() ? "?" : it->second);
        }
    }
    if (holders.size() == 1)
        return "the channel it matches is held by " + names + "; it attaches once " + names +
               " lets it go (see sim rig)";
    return "the channels it matches are held by " + names +
           "; it attaches once one of them lets go (see sim rig)";
}

Runner::LineResult Runner::command_free(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 2)
        return usage(line);
    t_object* obj = nullptr;
    if (LineResult named = object_named(t[1], &obj); !named.ran)
        return named;
    const std::string name = t[1].text;
    patches_->object_freed(obj);
    if (picture_)
        picture_->freeing(obj);
    object_free(obj);
    if (picture_)
        picture_->freed(obj);
    objects_.erase(name);
    creation_order_.erase(std::remove(creation_order_.begin(), creation_order_.end(), name),
                          creation_order_.end());
    std::lock_guard<std::mutex> lock(names_mutex_);
    auto it = name_handles_.find(name);
    if (it != name_handles_.end()) {
        handle_names_.erase(it->second);
        name_handles_.erase(it);
    }
    return {};
}

// The tokens cover only the text before the first brace or bracket, so exactly two are right: dict
// foo bar {} has three and gets the usage text, while dict foo alone passes here and is refused
// for its missing JSON.
Runner::LineResult Runner::command_dict(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 2 || !is_symbol(t[1]))
        return usage(line);
    std::size_t json_start = line.text.find_first_of("{[");
    if (json_start == std::string_view::npos)
        return refused("dict " + t[1].text + ": no JSON object follows the name");
    std::string error;
    t_dictionary* d = json_to_dictionary(line.text.substr(json_start), &error);
    if (!d)
        return refused("dict " + t[1].text + ": " + error);
    qhost::dict_register(t[1].text, d);
    return {};
}

Runner::LineResult Runner::command_wait(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    std::optional<double> ms = t.size() == 2 ? read_real(t[1]) : std::nullopt;
    if (!ms || !(*ms >= 0 && *ms <= longest_wait))
        return usage(line);
    if (patches_->has_timing()) {
        patches_->wait(*ms, options_.realtime);
    } else if (options_.realtime) {
        // The main thread runs what the plug-ins hand it while it waits.
        qhost::serve_queue_for(*ms);
        qlib::advance(0);
    } else {
        qlib::advance(*ms);
    }
    return {};
}

Runner::LineResult Runner::command_trace(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() == 2 && t[1].text == "on")
        set_tracing(true);
    else if (t.size() == 2 && t[1].text == "off")
        set_tracing(false);
    else
        return usage(line);
    return {};
}

// ---- sysmem fail N: the N-th request for host memory from now is refused.
Runner::LineResult Runner::command_sysmem(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    // The limit at LONG_MAX matters where long has 32 bits, since the cast below would otherwise
    // cut a larger number down to a different count. A quoted "fail" is not taken as the keyword.
    if (t.size() != 3 || t[1].text != "fail" || t[1].quoted || t[2].kind != Token::Kind::integer ||
        t[2].integer < 0 || t[2].integer > LONG_MAX)
        return usage(line);
    qhost::sysmem_fail_at(static_cast<long>(t[2].integer));
    return {};
}

Runner::LineResult Runner::command_refs(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 2 || !is_symbol(t[1]))
        return usage(line);
    std::optional<long> refs = qhost::dict_refs(t[1].text);
    if (!refs)
        return refused("no dictionary is registered as " + t[1].text);
    print("host: dict " + t[1].text + " refs " + std::to_string(*refs));
    return {};
}

Runner::LineResult Runner::object_named(const Token& t, t_object** obj) {
    auto it = objects_.find(t.text);
    if (it == objects_.end() || !is_symbol(t))
        return unknown_name(refused("unknown object " + format_atom(token_atom(t)))
                                .suggest(t.text, creation_order_),
                            t.text);
    *obj = it->second;
    return {};
}

Runner::LineResult Runner::unknown_name(LineResult refusal, const std::string& name) const {
    if (auto failed = failed_creations_.find(name); failed != failed_creations_.end())
        refusal.hints.push_back(name + " was not created: its new on line " +
                                std::to_string(failed->second) + " failed");
    return refusal;
}

Runner::LineResult Runner::command_sim(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    const std::string sub = t.size() > 1 ? t[1].text : "";
    if (const Command* c = find_command(sim_commands_, sub))
        return (this->*c->run)(Line{line.text, t, c->usage});
    std::vector<std::string> words;
    for (const Command& c : sim_commands_)
        words.emplace_back(c.word);
    LineResult r = refused("unknown sim command " + format_symbol(sub)).suggest(sub, words);
    r.hints.emplace_back("the sim commands:");
    for (std::string_view usage : distinct_usages(sim_commands_))
        r.hints.push_back("  " + std::string(usage));
    return r;
}

// The library's controls answer with a reason, and an empty one means that they acted. tokens[1]
// must exist, which holds for whatever command_sim() has dispatched.
Runner::LineResult Runner::sim_done(const Line& line, const std::string& why) {
    return why.empty() ? LineResult{} : refused("sim " + line.tokens[1].text + ": " + why);
}

// The caller must have checked that token i exists. An unknown object and an object without a
// channel are refused with different reasons, and *h is set only on success.
Runner::LineResult Runner::sim_named(const Line& line, std::size_t i, QuorbitHandle* h) {
    const Token& t = line.tokens[i];
    t_object* obj = nullptr;
    if (LineResult named = object_named(t, &obj); !named.ran)
        return named;
    std::lock_guard<std::mutex> lock(names_mutex_);
    auto it = name_handles_.find(t.text);
    if (it == name_handles_.end())
        return refused(t.text + " has no channel");
    *h = it->second;
    return {};
}

// Serves both fail and fail-always, told apart by the word in tokens[1]. Without a fifth token the
// detail stays nullopt rather than becoming an empty text, so the library can tell that none was
// given.
Runner::LineResult Runner::sim_fail(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    const std::string& sub = t[1].text;
    if (t.size() < 4 || !is_symbol(t[2]))
        return usage(line);
    std::optional<int32_t> code = read_code(t[3]);
    if (!code)
        return refused("sim " + sub + ": CODE must be an integer");
    std::optional<std::string> detail;
    if (t.size() > 4)
        detail = joined_text(t, 4);
    bool known = sub == "fail" ? qlib::fail_next(t[2].text, *code, detail)
                               : qlib::fail_always(t[2].text, *code, detail);
    if (known)
        return {};
    return refused("sim " + sub + ": the library has no function " + t[2].text)
        .suggest(t[2].text, qlib::library_functions());
}

Runner::LineResult Runner::sim_clear(const Line&) {
    qlib::clear_failures();
    return {};
}

Runner::LineResult Runner::sim_ranges(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 3 || (t[2].text != "on" && t[2].text != "off"))
        return usage(line);
    qlib::set_ranges(t[2].text == "on");
    return {};
}

Runner::LineResult Runner::sim_set(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 5 || !is_symbol(t[3]))
        return usage(line);
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    // The token's kind picks the field: 1 goes into integer, 1.0 into real and a word into symbol.
    // Whether the property accepts that kind is left to set_property(), whose reason comes back
    // through sim_property_done().
    qlib::Input v;
    if (t[4].kind == Token::Kind::integer)
        v.integer = t[4].integer;
    else if (t[4].kind == Token::Kind::real)
        v.real = t[4].real;
    else
        v.symbol = t[4].text;
    return sim_property_done(line, qlib::set_property(h, t[3].text, v), true);
}

Runner::LineResult Runner::sim_get(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 4 || !is_symbol(t[3]))
        return usage(line);
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    qlib::Value v;
    if (LineResult got = sim_property_done(line, qlib::get_property(h, t[3].text, &v), false);
        !got.ran)
        return got;
    std::string shown;
    // There is no default, so that a compiler can warn when a new kind is not handled. An
    // enumeration is shown by its text, not its number.
    switch (v.kind) {
    case qlib::Value::Kind::integer:
        shown = std::to_string(v.i);
        break;
    case qlib::Value::Kind::real:
        shown = format_float(v.real);
        break;
    case qlib::Value::Kind::text:
    case qlib::Value::Kind::enumeration:
        shown = format_symbol(v.text);
        break;
    }
    print("sim: " + t[2].text + " " + t[3].text + " " + shown);
    return {};
}

Runner::LineResult Runner::sim_presence(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    const std::string& sub = t[1].text;
    if (t.size() != 3)
        return usage(line);
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    return sim_done(line, sub == "attach" ? qlib::attach(h) : qlib::detach(h));
}

Runner::LineResult Runner::sim_error(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() < 4)
        return usage(line);
    std::optional<int32_t> code = read_code(t[3]);
    if (!code)
        return refused("sim error: CODE must be an integer");
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    // With no DESCRIPTION on the line, joined_text() starts at the end and passes an empty text.
    return sim_done(line, qlib::raise_error(h, *code, joined_text(t, 4)));
}

Runner::LineResult Runner::sim_event(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    std::optional<double> value = t.size() == 5 ? read_real(t[4]) : std::nullopt;
    // value is tested first because it is set only when there are five tokens; that makes reading
    // t[3] after it valid.
    if (!value || !is_symbol(t[3]))
        return usage(line);
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    return sim_done(line, qlib::fire_event(h, t[3].text, *value));
}

Runner::LineResult Runner::sim_respond(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    // NAME alone is enough: with no BYTE the loop does not run and an empty response is handed
    // over.
    if (t.size() < 3)
        return usage(line);
    std::vector<uint8_t> bytes;
    for (std::size_t i = 3; i < t.size(); i++) {
        // The range is checked on the full integer before the cast, which would otherwise turn 256
        // into 0 without a word.
        if (t[i].kind != Token::Kind::integer || t[i].integer < 0 || t[i].integer > 255)
            return refused("sim respond: each BYTE must be an integer from 0 to 255");
        bytes.push_back(static_cast<uint8_t>(t[i].integer));
    }
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    return sim_done(line, qlib::respond(h, std::move(bytes)));
}

Runner::LineResult Runner::sim_leds(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 5 || t[3].kind != Token::Kind::integer || t[4].kind != Token::Kind::integer)
        return usage(line);
    QuorbitHandle h = nullptr;
    if (LineResult named = sim_named(line, 2, &h); !named.ran)
        return named;
    std::vector<std::vector<int>> levels;
    std::string why = qlib::leds(h, t[3].integer, t[4].integer, &levels);
    if (!why.empty())
        return sim_done(line, why);
    for (std::size_t i = 0; i < levels.size(); i++) {
        // The levels start at FIRST, so the address is FIRST plus the index: with FIRST 10, the
        // entry at index 2 is LED 12. Limits of the range are left to qlib::leds(), whose reason
        // was handled above.
        std::string shown =
            "sim: " + t[2].text + " LED " + std::to_string(t[3].integer + static_cast<int64_t>(i));
        for (int level : levels[i])
            shown += " " + std::to_string(level);
        print(shown);
    }
    return {};
}

Runner::LineResult Runner::sim_enums(const Line&) {
    for (const std::string& type : qlib::enum_types())
        print("sim: enum " + type);
    return {};
}

Runner::LineResult Runner::sim_enum(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 3)
        return usage(line);
    auto values = qlib::enum_values(t[2].text);
    // An empty list is the sign that the type is unknown.
    if (values.empty())
        return refused("sim enum: the library has no enumeration " + t[2].text);
    for (const auto& [name, value] : values)
        print("sim: " + t[2].text + " " + name + " " + std::to_string(value));
    return {};
}

Runner::LineResult Runner::sim_rig(const Line&) {
    for (const std::string& channel : qlib::rig_lines())
        print("sim: " + channel);
    return {};
}

// The end of a sim set or get: true when the control acted. A refusal ends
// the script (sim_done) and hints the closest property name when the one
// given is none of them, and every name the command takes.
Runner::LineResult Runner::sim_property_done(const Line& line, const std::string& why,
                                             bool settable_only) {
    if (why.empty())
        return {};
    const Token& object = line.tokens[2];
    const std::string& property = line.tokens[3].text;
    const QuorbitHandle h = handle(object.text);
    const std::vector<std::string> names = qlib::property_names(h, settable_only);
    LineResult r = sim_done(line, why);
    if (names.empty())
        return r;
    // A state named for sim set is a name, not a slip: no "did you mean".
    const std::vector<std::string> all = qlib::property_names(h, false);
    // Searched in the names for get as well as set, so that a property which can only be read is
    // not answered with a similar one. suggest() works on an rvalue, so r is moved out and the
    // result assigned back.
    if (std::find(all.begin(), all.end(), property) == all.end())
        r = std::move(r).suggest(property, names);
    std::string list;
    for (const std::string& name : names)
        list += " " + name;
    r.hints.push_back(std::string("sim ") + (settable_only ? "set" : "get") +
                      " takes these properties of " + object.text + ":" + list);
    return r;
}

void Runner::set_script_path(const std::string& path) {
    script_folder_ = path.empty() || path == "-"
                         ? std::string()
                         : std::filesystem::path(path).parent_path().string();
}

Runner::LineResult Runner::command_patch(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 2 || !is_symbol(t[1]))
        return usage(line);
    const std::filesystem::path file = std::filesystem::path(script_folder_) / t[1].text;
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (std::filesystem::is_directory(file, ec) || !in)
        return refused("patch: cannot read " + t[1].text);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return refused("patch: cannot read " + t[1].text);
    if (std::string why = patches_->load(text, t[1].text); !why.empty())
        return refused(why);
    return {};
}

Runner::LineResult Runner::command_click(const Line& line) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 2 || !is_symbol(t[1]))
        return usage(line);
    if (std::string why = patches_->click(t[1].text); !why.empty()) {
        // A mistyped name: the closest box that takes a click.
        if (!patches_->has_box(t[1].text))
            return refused(why).suggest(t[1].text, patches_->clickable());
        return refused(why);
    }
    return {};
}

Runner::LineResult Runner::command_scheduler(const Line& line) {
    if (line.tokens.size() < 2)
        return usage(line);
    // The first token is dropped, so the object's name comes first, as command_message() expects.
    // A name without a selector passes here and is refused there.
    const std::vector<Token> message(line.tokens.begin() + 1, line.tokens.end());
    return command_message(message, true);
}

Runner::LineResult Runner::command_message(const std::vector<Token>& t, bool scheduler) {
    t_object* obj = is_symbol(t[0]) ? object(t[0].text) : nullptr;
    if (!obj && is_symbol(t[0]) && patches_->has_box(t[0].text)) {
        // A patch box's left inlet takes the message a message box would
        // send it: the atoms as that box makes them into a message.
        if (t.size() < 2)
            return refused(t[0].text + ": a message needs a selector");
        const std::vector<t_atom> atoms = token_atoms(t, 1);
        const t_atom* first = atoms.data();
        t_symbol* selector = gensym("list");
        long argc = static_cast<long>(atoms.size());
        if (atoms[0].a_type == A_SYM) {
            selector = atoms[0].a_w.w_sym;
            first++;
            argc--;
        } else if (argc == 1) {
            selector = gensym(atoms[0].a_type == A_LONG ? "int" : "float");
        }
        auto send = [&] { patches_->send(t[0].text, selector, argc, first); };
        if (scheduler)
            qhost::run_on_scheduler(send);
        else
            send();
        return {};
    }
    if (!obj) {
        std::vector<std::string> names;
        for (const Command& c : commands_)
            names.emplace_back(c.word);
        std::sort(names.begin(), names.end());
        names.insert(names.end(), creation_order_.begin(), creation_order_.end());
        return unknown_name(
            refused(format_atom(token_atom(t[0])) + " is neither a command nor an object name")
                .suggest(t[0].text, names),
            t[0].text);
    }
    if (t.size() < 2)
        return refused(t[0].text + ": a message needs a selector");
    std::string_view selector;
    std::vector<t_atom> atoms;
    if (t[1].kind == Token::Kind::symbol) {
        selector = t[1].text;
        atoms = token_atoms(t, 2);
    } else {
        // A number sent to an inlet is the "int" or "float" message.
        selector = t[1].kind == Token::Kind::integer ? "int" : "float";
        atoms = token_atoms(t, 1);
    }
    // Scripts send the same selector line after line: its symbol is kept.
    if (selector != selector_text_) {
        selector_text_ = selector;
        selector_symbol_ = qhost::find_symbol(selector);
    }
    const long argc = static_cast<long>(atoms.size());
    qhost::SendResult sent;
    auto send = [&] {
        if (picture_)
            picture_->message(obj, selector);
        sent = selector_symbol_ ? qhost::send(obj, selector_symbol_, argc, atoms.data())
                                : qhost::send(obj, selector, argc, atoms.data());
        if (picture_)
            picture_->message_done(obj);
    };
    {
        std::lock_guard<std::mutex> lock(print_mutex_);
        refused_enum_.clear();
    }
    if (scheduler)
        qhost::run_on_scheduler(send);
    else
        send();
    report_send(obj, t[0].text, selector, sent);
    if (sent == qhost::SendResult::ok)
        suggest_enum_names(atoms);
    return {};
}

void Runner::send_to_object(t_object* obj, const std::string& name, t_symbol* selector, long argc,
                            const t_atom* argv) {
    if (picture_)
        picture_->message(obj, selector->s_name);
    const qhost::SendResult sent = qhost::send(obj, selector, argc, argv);
    if (picture_)
        picture_->message_done(obj);
    report_send(obj, name, selector->s_name, sent);
}

void Runner::report_send(t_object* obj, const std::string& name, std::string_view selector,
                         qhost::SendResult sent) {
    switch (sent) {
    case qhost::SendResult::ok:
        break;
    case qhost::SendResult::not_understood: {
        print("host: " + name + ": doesn't understand \"" + std::string(selector) + "\"", true);
        const t_class* c = qhost::find_class(object_classname(obj)->s_name);
        std::vector<std::string> names;
        for (const qhost::MethodInfo& m : qhost::class_methods(c))
            names.push_back(m.name);
        std::vector<std::string> attributes = attribute_names(c);
        names.insert(names.end(), attributes.begin(), attributes.end());
        suggest(selector, names);
        break;
    }
    case qhost::SendResult::bad_arguments:
        print("host: " + name + ": bad arguments for message \"" + std::string(selector) + "\"",
              true);
        break;
    }
}

void Runner::suggest_enum_names(const std::vector<t_atom>& atoms) {
    std::string type;
    {
        std::lock_guard<std::mutex> lock(print_mutex_);
        type = std::exchange(refused_enum_, {});
    }
    if (type.empty())
        return;
    const auto values = qlib::enum_values(type);
    if (values.empty())
        return;
    std::vector<std::string> names;
    std::string list;
    for (const auto& [name, value] : values) {
        names.push_back(name);
        list += " " + name;
    }
    // A name given without its type's prefix ("GRB" for LED_COLOR_ORDER_GRB)
    // or with a slip in it.
    if (!atoms.empty() && atoms[0].a_type == A_SYM) {
        const std::string given = atoms[0].a_w.w_sym->s_name;
        if (std::optional<std::string> whole = name_ending_in(given, names))
            hint("host: " + where() + "did you mean " + format_symbol(*whole) + "?");
        else
            suggest(given, names);
    }
    hint("host: " + where() + "the values of " + type + ":" + list);
}

std::string Runner::picture_svg() {
    return picture_ ? picture_->svg() : std::string();
}

t_object* Runner::object(const std::string& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second;
}

// Returns a copy taken under the lock. Null stands both for an unknown name and for an object
// without a channel.
QuorbitHandle Runner::handle(const std::string& name) {
    std::lock_guard<std::mutex> lock(names_mutex_);
    auto it = name_handles_.find(name);
    return it == name_handles_.end() ? nullptr : it->second;
}

void Runner::release_all() {
    {
        std::lock_guard<std::mutex> lock(print_mutex_);
        quiet_ = true;
    }
    settle();
    patches_->clear();
    for (auto it = creation_order_.rbegin(); it != creation_order_.rend(); ++it)
        object_free(objects_[*it]);
    objects_.clear();
    creation_order_.clear();
    qhost::dict_clear_registry();
    settle();
    std::lock_guard<std::mutex> lock(names_mutex_);
    handle_names_.clear();
    name_handles_.clear();
}

void Runner::on_outlet(t_object* obj, int outlet, t_symbol* selector, short argc,
                       const t_atom* argv) {
    if (picture_)
        picture_->output(obj, outlet, selector ? selector->s_name : "", argc, argv);
    std::string line = qhost::object_label(obj) + "[" + std::to_string(outlet) + "] " +
                       format_symbol(selector ? selector->s_name : "");
    if (argc > 0)
        line += " " + format_atoms(argv, argc);
    print(line);
    patches_->object_output(obj, outlet, selector, argc, argv);
}

void Runner::on_console(t_object* obj, const char* text) {
    if (picture_)
        picture_->post(obj, text);
    // A refused enumeration value names its type last: "... is no value of TYPE".
    constexpr std::string_view no_value = " is no value of ";
    if (const char* at = std::strstr(text, no_value.data())) {
        const std::string_view rest = at + no_value.size();
        const std::size_t end =
            std::find_if(
                rest.begin(), rest.end(),
                [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; }) -
            rest.begin();
        std::lock_guard<std::mutex> lock(print_mutex_);
        refused_enum_ = rest.substr(0, end);
    }
    print("error " + (obj ? qhost::object_label(obj) : std::string("host")) + ": " + text, true);
}

void Runner::on_create(QuorbitHandle h) {
    std::lock_guard<std::mutex> lock(names_mutex_);
    // Only handles made while command_new() constructs an object get a name; trace_arg() shows the
    // others as "?".
    if (constructing_.empty())
        return;
    handle_names_[h] = constructing_;
    // If one object creates several handles, each leads back to its name, but the name leads to
    // the last one. That is the handle the sim commands act on.
    name_handles_[constructing_] = h;
}

std::string Runner::trace_arg(const qlib::TraceArg& a) {
    using Kind = qlib::TraceArg::Kind;
    switch (a.kind) {
    case Kind::handle: {
        if (!a.handle)
            return "null";
        std::lock_guard<std::mutex> lock(names_mutex_);
        auto it = handle_names_.find(a.handle);
        return it == handle_names_.end() ? "?" : it->second;
    }
    case Kind::signed_int:
        return std::to_string(a.i);
    case Kind::unsigned_int:
        return std::to_string(a.u);
    case Kind::real:
        return format_float(a.real);
    case Kind::text:
        return format_symbol(a.text);
    case Kind::null:
        return "null";
    case Kind::bytes: {
        std::string s = "[";
        // Two digits for each byte with a space between: 1 and 255 are shown as [01 ff].
        for (std::size_t i = 0; i < a.data.size(); i++)
            s += (i ? " " : "") + hex_byte(a.data[i]);
        return s + "]";
    }
    case Kind::colors: {
        std::string s = "[";
        // Four bytes make one color, and the bound i + 3 keeps color_text() from reading past the
        // end: of six bytes the first four are shown and the last two left out.
        for (std::size_t i = 0; i + 3 < a.data.size(); i += 4)
            s += (i ? " " : "") + color_text(&a.data[i]);
        return s + "]";
    }
    case Kind::color:
        return a.data.size() >= 4 ? "[" + color_text(a.data.data()) + "]" : "[]";
    case Kind::record: {
        std::string s = "{";
        for (std::size_t i = 0; i < a.fields.size(); i++)
            s += (i ? "," : "") + std::to_string(a.fields[i]);
        return s + "}";
    }
    }
    return "?";
}

// The library traces its calls only while a hook is installed: with the
// trace off, and no picture recorded, it makes no trace arguments at all.
void Runner::set_tracing(bool on) {
    // Kept apart from the hook, because a picture needs the hook with the trace off; on_trace()
    // then feeds the picture and stops before printing.
    tracing_ = on;
    if (on || picture_)
        qlib::set_trace_hook(
            [this](std::string_view function, const std::vector<qlib::TraceArg>& args) {
                on_trace(function, args);
            });
    else
        qlib::set_trace_hook(nullptr);
}

void Runner::on_trace(std::string_view function, const std::vector<qlib::TraceArg>& args) {
    if (picture_)
        picture_->call(function, args);
    if (!tracing_)
        return;
    std::string line = "lib " + std::string(function);
    for (const qlib::TraceArg& a : args) {
        line += ' ';
        line += trace_arg(a);
    }
    print(line);
}

// A handle asked to be deleted: its name is free for the next object of that
// name.
void Runner::on_delete(QuorbitHandle h) {
    std::lock_guard<std::mutex> lock(names_mutex_);
    auto it = handle_names_.find(h);
    if (it != handle_names_.end()) {
        auto named = name_handles_.find(it->second);
        // The name is released only if it still leads to this handle. Were it erased regardless,
        // deleting the first of two handles made by one object would cut the name off from the
        // second.
        if (named != name_handles_.end() && named->second == h)
            name_handles_.erase(named);
        handle_names_.erase(it);
    }
}

} // namespace qsim

#include "fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "build_plugins.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "text.h"

namespace qtest {

void load_plugins() {
    // The library follows the wall clock once loaded, as a host wants; a run
    // here moves the clock only by settling, so that an input's work is done
    // at once instead of in wall time.
    qlib::set_realtime(false);
    qhost::set_outlet_hook({});
    qhost::set_console_hook({});
    if (const std::string failure = load_build_plugins(QUORBIT_FUZZ_PLUGIN_DIR); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
}

// The views point into data, so they must not outlive it. "a\n\nb\n" gives "a", "" and "b": empty
// lines are kept, but a final newline adds none.
std::vector<std::string_view> lines_of(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<t_atom> atoms_of(std::string_view line) {
    qsim::LexResult lexed = qsim::lex_line(line);
    std::vector<t_atom> atoms;
    if (!lexed.error.empty())
        return atoms;
    for (const qsim::Token& t : lexed.tokens)
        atoms.push_back(qsim::token_atom(t));
    return atoms;
}

void settle() {
    qlib::settle();
}

t_object* new_settled_object(const char* class_name, const char* name) {
    load_plugins();
    t_object* obj = qhost::new_object(qhost::find_class(class_name), name, 0, nullptr);
    if (!obj)
        __builtin_trap();
    settle();
    return obj;
}

std::optional<Message> message_of(std::string_view line) {
    std::vector<t_atom> atoms = atoms_of(line);
    // The empty test must come first, as atoms[0] is read later. Testing for a fault line also
    // sets the fault.
    if (atoms.empty() || memory_fault_line(atoms) || atoms[0].a_type != A_SYM)
        return std::nullopt;
    // Braces evaluate left to right, so the selector is read before the atoms are moved.
    return Message{atoms[0].a_w.w_sym->s_name, std::move(atoms)};
}

void send(t_object* obj, const Message& message) {
    // Atom 0 is the selector, so the arguments start at 1; a message without atoms would give a
    // count of -1.
    qhost::send(obj, message.selector, static_cast<long>(message.atoms.size() - 1),
                message.atoms.data() + 1);
    settle();
}

void check_nothing_left(const char* dict) {
    qhost::sysmem_fail_at(0);
    if (qhost::sysmem_live() != 0) {
        std::fprintf(stderr, "%ld host memory blocks left allocated\n", qhost::sysmem_live());
        std::abort();
    }
    if (dict) {
        if (std::optional<long> refs = qhost::dict_refs(dict); refs && *refs != 0) {
            std::fprintf(stderr, "%ld references left on dictionary %s\n", *refs, dict);
            std::abort();
        }
    }
}

// Sets the fault as well as recognising the line. The mask keeps N within 0 to 7, so "sysmem 9"
// asks for 1.
bool memory_fault_line(const std::vector<t_atom>& atoms) {
    if (atoms.size() != 2 || atoms[0].a_type != A_SYM || atoms[1].a_type != A_LONG ||
        std::string_view(atoms[0].a_w.w_sym->s_name) != "sysmem")
        return false;
    // Only the next few requests: a fault far ahead would never fire.
    qhost::sysmem_fail_at(static_cast<long>(atoms[1].a_w.w_long & 7));
    return true;
}

} // namespace qtest

// The plug-ins are loaded before the first input, so that the fuzzer counts
// their code among what it covers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qtest::load_plugins();
    return 0;
}

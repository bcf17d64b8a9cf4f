// The script lexer: any line, whatever it holds, splits into atoms or is
// refused with a reason, and the atoms print.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    qsim::LexResult lexed = qsim::lex_line(line);
    if (!lexed.error.empty())
        return 0;
    std::vector<t_atom> atoms;
    for (const qsim::Token& t : lexed.tokens) {
        if (t.begin > t.end || t.end > line.size())
            __builtin_trap();
        atoms.push_back(qsim::token_atom(t));
    }
    (void)qsim::format_atoms(atoms.data(), static_cast<long>(atoms.size()));
    return 0;
}

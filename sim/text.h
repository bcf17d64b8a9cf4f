// The script language's atoms as text: splitting a line into tokens the way a
// message box splits its text, and printing atoms back so that they read as
// the same atoms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atom_text.h"
#include "host_api.h"

namespace qsim {

struct Token {
    enum class Kind { integer, real, symbol } kind = Kind::symbol;
    int64_t integer = 0;
    double real = 0;
    std::string text;      // the symbol's text; for numbers, as typed
    bool quoted = false;   // written in double quotes
    std::size_t begin = 0; // position in the line
    std::size_t end = 0;   // one past the token
};

struct LexResult {
    std::vector<Token> tokens;
    std::size_t comment = std::string_view::npos; // where a comment starts
    std::string error;                            // empty when the line lexed
};

using qtext::escape_controls;
using qtext::format_float;
using qtext::format_symbol;
using qtext::is_space;
using qtext::skip_space;

LexResult lex_line(std::string_view line);
// The same into r, whose storage is reused from line to line.
void lex_line(std::string_view line, LexResult& r);

// How a bare token reads: a long, a float, or neither (a symbol).
std::optional<Token> read_number(std::string_view token);

std::string format_atom(const t_atom& a);
// Atoms separated by single spaces.
std::string format_atoms(const t_atom* argv, long argc);

// The atom a token stands for (symbols through gensym).
t_atom token_atom(const Token& t);

} // namespace qsim

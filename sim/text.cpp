/*
 * Turns script lines into tokens, tokens into atoms and atoms back into text. lex_line offers each
 * unquoted word to read_number, and what that declines becomes a symbol. token_atom then carries a
 * token's kind over to an atom, and format_atoms joins atoms as text. Nothing is kept between
 * calls except in the LexResult the caller passes.
 */
#include "text.h"

#include <charconv>
#include <cstdlib>

namespace qsim {

std::optional<Token> read_number(std::string_view s) {
    const qtext::NumberForm form = qtext::number_form(s);
    if (form == qtext::NumberForm::none)
        return std::nullopt;
    Token t;
    t.text = std::string(s);
    std::string text(s);
    if (form == qtext::NumberForm::integer) {
        // std::from_chars takes a minus sign but no plus, so "+5" is read from its second
        // character.
        const char* first = text.c_str() + (text[0] == '+' ? 1 : 0);
        int64_t v = 0;
        auto [ptr, ec] = std::from_chars(first, text.c_str() + text.size(), v);
        // 9223372036854775807 still fits; one more sets ec and falls through to the float below.
        if (ec == std::errc() && ptr == text.c_str() + text.size()) {
            t.kind = Token::Kind::integer;
            t.integer = v;
            return t;
        }
        // Too large for the host's integer: it stays a number, as a float.
    }
    t.kind = Token::Kind::real;
    t.real = std::strtod(text.c_str(), nullptr);
    return t;
}

LexResult lex_line(std::string_view line) {
    LexResult r;
    lex_line(line, r);
    return r;
}

void lex_line(std::string_view line, LexResult& r) {
    // Clearing lets a caller reuse r without seeing the previous line's tokens, comment or error.
    r.tokens.clear();
    r.comment = std::string_view::npos;
    r.error.clear();
    std::size_t i = 0;
    while ((i = skip_space(line, i)) < line.size()) {
        // Only a '#' where a token would start opens a comment: a#b is one word.
        if (line[i] == '#') {
            r.comment = i;
            break;
        }
        // Each token is filled where it stays.
        Token& t = r.tokens.emplace_back();
        t.begin = i;
        if (line[i] == '"') {
            std::size_t j = i + 1;
            bool closed = false;
            while (j < line.size()) {
                char c = line[j];
                // A backslash escapes only a quote or another backslash; before other characters
                // it stays in the text.
                if (c == '\\' && j + 1 < line.size() &&
                    (line[j + 1] == '"' || line[j + 1] == '\\')) {
                    t.text += line[j + 1];
                    j += 2;
                } else if (c == '"') {
                    closed = true;
                    j++;
                    break;
                } else {
                    t.text += c;
                    j++;
                }
            }
            if (!closed || (j < line.size() && !is_space(line[j]))) {
                r.error = closed ? "a quoted symbol must be followed by white space"
                                 : "unterminated quoted symbol";
                // The half-read token goes but those before it stay, so a failure shows in
                // r.error, not in an empty list.
                r.tokens.pop_back();
                return;
            }
            t.kind = Token::Kind::symbol;
            // Quoted text skips read_number, so "12" stays a symbol while a bare 12 is an integer.
            t.quoted = true;
            t.end = j;
            i = j;
        } else {
            std::size_t j = i;
            while (j < line.size() && !is_space(line[j]))
                j++;
            std::string_view word = line.substr(i, j - i);
            if (auto number = read_number(word)) {
                // The move replaces the whole token, including the begin set above, so begin is
                // set again.
                t = std::move(*number);
                t.begin = i;
            } else {
                t.kind = Token::Kind::symbol;
                t.text.assign(word);
            }
            t.end = j;
            i = j;
        }
    }
}

std::string format_atom(const t_atom& a) {
    switch (a.a_type) {
    case A_LONG:
        return std::to_string(a.a_w.w_long);
    case A_FLOAT:
        return format_float(a.a_w.w_float);
    case A_SYM:
        // A null symbol is formatted like an empty one.
        return format_symbol(a.a_w.w_sym ? a.a_w.w_sym->s_name : "");
    case A_OBJ:
        return format_symbol(std::string("<") +
                             (a.a_w.w_obj ? object_classname(a.a_w.w_obj)->s_name : "null") + ">");
    default:
        return "?";
    }
}

std::string format_atoms(const t_atom* argv, long argc) {
    std::string out;
    for (long i = 0; i < argc; i++) {
        if (i)
            out += ' ';
        out += format_atom(argv[i]);
    }
    return out;
}

t_atom token_atom(const Token& t) {
    t_atom a;
    switch (t.kind) {
    case Token::Kind::integer:
        atom_setlong(&a, t.integer);
        break;
    case Token::Kind::real:
        atom_setfloat(&a, t.real);
        break;
    case Token::Kind::symbol:
        atom_setsym(&a, gensym(t.text.c_str()));
        break;
    }
    return a;
}

} // namespace qsim

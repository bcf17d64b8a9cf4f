// Symbols and atoms.
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "host_internal.h"

namespace {

// Every symbol ever made. The table is never destroyed, so device threads may
// still look up symbols while the process exits, and the symbols stay
// reachable for the leak checker.
struct SymbolTable {
    std::mutex mutex;
    // Map nodes never move, so each t_symbol and the key text its s_name
    // points into keep their addresses for the life of the process.
    std::unordered_map<std::string, t_symbol, qhost::TextHash, std::equal_to<>> symbols;
};

SymbolTable& symbol_table() {
    static SymbolTable& table = *new SymbolTable;
    return table;
}

// A float as a long, truncated toward zero; out-of-range values saturate and
// NaN reads as 0, where a plain conversion would be undefined.
t_atom_long truncate_to_long(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double upper = 9223372036854775808.0; // 2^63
    if (v >= upper)
        return std::numeric_limits<t_atom_long>::max();
    if (v < -upper)
        return std::numeric_limits<t_atom_long>::min();
    return static_cast<t_atom_long>(v);
}

// The value part of an atom, and the one way every atom setter fills it in.
using word = decltype(t_atom::a_w);

template <class T> t_max_err set_atom(t_atom* a, short type, T word::*field, T value) {
    if (!a)
        return MAX_ERR_INVALID_PTR;
    a->a_type = type;
    a->a_w.*field = value;
    return MAX_ERR_NONE;
}

} // namespace

t_symbol* qhost::intern(std::string_view text) {
    SymbolTable& table = symbol_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.symbols.find(text);
    if (it == table.symbols.end()) {
        it = table.symbols.emplace(std::string(text), t_symbol{nullptr, nullptr}).first;
        it->second.s_name = it->first.c_str();
    }
    return &it->second;
}

t_symbol* qhost::find_symbol(std::string_view text) {
    SymbolTable& table = symbol_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.symbols.find(text);
    return it == table.symbols.end() ? nullptr : &it->second;
}

extern "C" {

HOST_API t_symbol* gensym(const char* text) {
    return qhost::intern(text);
}

HOST_API t_symbol* gensym_tr(const char* text) {
    return qhost::intern(text);
}

HOST_API const char* str_tr(const char* text) {
    return text;
}

HOST_API t_max_err atom_setlong(t_atom* a, t_atom_long v) {
    return set_atom(a, A_LONG, &word::w_long, v);
}

HOST_API t_max_err atom_setfloat(t_atom* a, double v) {
    return set_atom(a, A_FLOAT, &word::w_float, v);
}

HOST_API t_max_err atom_setsym(t_atom* a, t_symbol* s) {
    return set_atom(a, A_SYM, &word::w_sym, s);
}

HOST_API t_max_err atom_setobj(t_atom* a, void* o) {
    return set_atom(a, A_OBJ, &word::w_obj, static_cast<t_object*>(o));
}

HOST_API t_atom_long atom_getlong(const t_atom* a) {
    if (!a)
        return 0;
    switch (a->a_type) {
    case A_LONG:
        return a->a_w.w_long;
    case A_FLOAT:
        return truncate_to_long(a->a_w.w_float);
    default:
        return 0;
    }
}

HOST_API t_atom_float atom_getfloat(const t_atom* a) {
    if (!a)
        return 0.0;
    switch (a->a_type) {
    case A_LONG:
        return static_cast<t_atom_float>(a->a_w.w_long);
    case A_FLOAT:
        return a->a_w.w_float;
    default:
        return 0.0;
    }
}

HOST_API t_symbol* atom_getsym(const t_atom* a) {
    if (a && a->a_type == A_SYM)
        return a->a_w.w_sym;
    return qhost::intern("");
}

HOST_API void* atom_getobj(const t_atom* a) {
    if (a && a->a_type == A_OBJ)
        return a->a_w.w_obj;
    return nullptr;
}

} // extern "C"

#include "json_dict.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host_control.h"
#include "text.h"

namespace qsimtool {

namespace {

// A recursive-descent reader that builds host objects as it goes. Whatever it
// made is owned by the dictionary or atom array it was put in, so on an error
// only the outermost dictionary needs releasing.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : s_(text) {}

    t_dictionary* read_document(std::string* error) {
        skip_space();
        t_dictionary* d = nullptr;
        if (peek() != '{') {
            fail("a dictionary must be a JSON object");
        } else {
            d = read_object();
            skip_space();
            if (ok() && pos_ < s_.size() && s_[pos_] != '#')
                fail("unexpected text after the JSON object");
        }
        if (!ok()) {
            if (d)
                dictobj_release(d);
            *error = error_ + " (at character " + std::to_string(error_pos_ + 1) + ")";
            return nullptr;
        }
        return d;
    }

private:
    bool ok() const { return error_.empty(); }

    void fail(const std::string& why) {
        if (ok()) {
            error_ = why;
            error_pos_ = pos_;
        }
    }

    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

    void skip_space() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            pos_++;
    }

    bool expect(char c) {
        skip_space();
        if (peek() != c) {
            fail(std::string("expected '") + c + "'");
            return false;
        }
        pos_++;
        return true;
    }

    t_dictionary* read_object() {
        t_dictionary* d = hostctl::dict_new();
        pos_++; // '{'
        skip_space();
        if (peek() == '}') {
            pos_++;
            return d;
        }
        while (ok()) {
            skip_space();
            if (peek() != '"') {
                fail("expected a key in double quotes");
                break;
            }
            std::string key = read_string();
            if (!expect(':'))
                break;
            skip_space();
            std::vector<t_atom> atoms;
            const bool array = peek() == '[';
            if (array) {
                atoms = read_array_elements();
            } else {
                t_atom a;
                if (read_value(&a))
                    atoms.push_back(a);
            }
            if (!ok()) {
                release_atoms(atoms);
                break;
            }
            // An array stays an array even with one element or none.
            if (array)
                hostctl::dict_set_array(d, gensym(key.c_str()), std::move(atoms));
            else
                hostctl::dict_set(d, gensym(key.c_str()), std::move(atoms));
            skip_space();
            if (peek() == ',') {
                pos_++;
                continue;
            }
            if (peek() == '}') {
                pos_++;
                return d;
            }
            fail("expected ',' or '}'");
        }
        dictobj_release(d);
        return nullptr;
    }

    // The elements of an array, each as one atom.
    std::vector<t_atom> read_array_elements() {
        std::vector<t_atom> atoms;
        pos_++; // '['
        skip_space();
        if (peek() == ']') {
            pos_++;
            return atoms;
        }
        while (ok()) {
            skip_space();
            t_atom a;
            if (peek() == '[') {
                std::vector<t_atom> inner = read_array_elements();
                if (!ok()) {
                    release_atoms(inner);
                    break;
                }
                atom_setobj(&a, hostctl::atomarray_new(std::move(inner)));
                atoms.push_back(a);
            } else if (read_value(&a)) {
                atoms.push_back(a);
            } else {
                break;
            }
            skip_space();
            if (peek() == ',') {
                pos_++;
                continue;
            }
            if (peek() == ']') {
                pos_++;
                return atoms;
            }
            fail("expected ',' or ']'");
        }
        return atoms;
    }

    // One value that is not an array: a number, a string, true, false or an
    // object.
    bool read_value(t_atom* a) {
        skip_space();
        char c = peek();
        if (c == '{') {
            t_dictionary* inner = read_object();
            if (!inner)
                return false;
            atom_setobj(a, inner);
            return true;
        }
        if (c == '"') {
            std::string text = read_string();
            if (!ok())
                return false;
            atom_setsym(a, gensym(text.c_str()));
            return true;
        }
        if (s_.substr(pos_, 4) == "true") {
            pos_ += 4;
            atom_setlong(a, 1);
            return true;
        }
        if (s_.substr(pos_, 5) == "false") {
            pos_ += 5;
            atom_setlong(a, 0);
            return true;
        }
        if (s_.substr(pos_, 4) == "null") {
            fail("null has no atom");
            return false;
        }
        std::size_t start = pos_;
        while (pos_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                s_[pos_] == '+' || s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E'))
            pos_++;
        std::optional<Token> number = read_number(s_.substr(start, pos_ - start));
        if (start == pos_ || !number || s_[start] == '+') {
            pos_ = start;
            fail("expected a value");
            return false;
        }
        if (number->kind == Token::Kind::integer)
            atom_setlong(a, number->integer);
        else
            atom_setfloat(a, number->real);
        return true;
    }

    std::string read_string() {
        std::string out;
        pos_++; // '"'
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                break;
            char e = s_[pos_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (pos_ + 4 > s_.size() ||
                    std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, code, 16).ptr !=
                        s_.data() + pos_ + 4) {
                    fail("bad \\u escape");
                    return out;
                }
                pos_ += 4;
                append_utf8(out, code);
                break;
            }
            default:
                fail("bad escape in string");
                return out;
            }
        }
        fail("unterminated string");
        return out;
    }

    static void append_utf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Atoms read before an error, not yet owned by any dictionary.
    static void release_atoms(std::vector<t_atom>& atoms) {
        for (t_atom& a : atoms)
            if (a.a_type == A_OBJ && a.a_w.w_obj) {
                if (object_classname(a.a_w.w_obj) == gensym("dictionary"))
                    dictobj_release(reinterpret_cast<t_dictionary*>(a.a_w.w_obj));
                else
                    object_free(a.a_w.w_obj);
            }
        atoms.clear();
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t error_pos_ = 0;
};

} // namespace

t_dictionary* json_to_dictionary(std::string_view text, std::string* error) {
    return JsonReader(text).read_document(error);
}

} // namespace qsimtool

#include "json_dict.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "host_control.h"

namespace qsim {

namespace {

// Nesting deeper than this is refused: the JSON is read without recursion,
// but a patch's dictionaries are never nearly this deep, and the host's own
// release of a dictionary walks it recursively.
constexpr std::size_t max_depth = 1000;

// Builds the host objects from the events of nlohmann's SAX reader, with a
// stack of its own in place of recursion. Each object or array being read is
// a frame; a frame's dictionary, or the atoms of an array, belong to nobody
// until the frame ends and hands them to the frame below it, so on an error
// every frame releases what it holds and nothing else needs releasing.
class DictionaryBuilder {
public:
    using json = nlohmann::json;

    ~DictionaryBuilder() {
        for (Frame& f : frames_)
            release(f);
        if (result_)
            dictobj_release(result_);
    }

    // The dictionary read, handed over to the caller; NULL after an error.
    t_dictionary* take() {
        t_dictionary* d = result_;
        result_ = nullptr;
        return d;
    }

    const std::string& error() const { return error_; }

    // ---- nlohmann's SAX interface

    bool null() { return refuse("null has no atom"); }
    bool boolean(bool v) {
        t_atom a;
        atom_setlong(&a, v ? 1 : 0);
        return value(a);
    }
    bool number_integer(json::number_integer_t v) {
        t_atom a;
        atom_setlong(&a, v);
        return value(a);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        // Too large for the host's integer: it stays a number, as a float.
        t_atom a;
        if (v <= static_cast<json::number_unsigned_t>(INT64_MAX))
            atom_setlong(&a, static_cast<t_atom_long>(v));
        else
            atom_setfloat(&a, static_cast<double>(v));
        return value(a);
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        t_atom a;
        atom_setfloat(&a, v);
        return value(a);
    }
    bool string(json::string_t& v) {
        t_atom a;
        atom_setsym(&a, gensym(v.c_str()));
        return value(a);
    }
    bool binary(json::binary_t&) { return refuse("binary data has no atom"); }

    bool start_object(std::size_t) {
        if (frames_.empty() && result_)
            return refuse("unexpected text after the JSON object");
        if (!room())
            return false;
        frames_.push_back(Frame{qhost::dict_new(), {}, {}});
        return true;
    }
    bool key(json::string_t& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        if (frames_.empty()) {
            result_ = f.dictionary;
            return true;
        }
        t_atom a;
        atom_setobj(&a, f.dictionary);
        return value(a);
    }

    bool start_array(std::size_t) {
        if (frames_.empty())
            return refuse("a dictionary must be a JSON object");
        if (!room())
            return false;
        frames_.push_back(Frame{nullptr, {}, {}});
        return true;
    }
    bool end_array() {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        Frame& parent = frames_.back();
        if (parent.dictionary) {
            // A key's array stays an array even with one element or none.
            qhost::dict_set_array(parent.dictionary, gensym(parent.key.c_str()),
                                  std::move(f.atoms));
            return true;
        }
        t_atom a;
        atom_setobj(&a, qhost::atomarray_new(std::move(f.atoms)));
        parent.atoms.push_back(a);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        if (error_.empty()) {
            // nlohmann's text without its "[json.exception.parse_error.N] " tag.
            std::string what = e.what();
            const std::size_t tag = what.find("] ");
            error_ = (tag == std::string::npos ? what : what.substr(tag + 2)) + " (at character " +
                     std::to_string(position) + ")";
        }
        return false;
    }

private:
    struct Frame {
        t_dictionary* dictionary;  // an object being read; NULL for an array
        std::string key;           // the object's key whose value comes next
        std::vector<t_atom> atoms; // an array's elements read so far
    };

    bool refuse(const std::string& why) {
        if (error_.empty())
            error_ = why;
        return false;
    }

    bool room() {
        if (frames_.size() < max_depth)
            return true;
        return refuse("nesting deeper than " + std::to_string(max_depth) + " levels");
    }

    // A value that is no container (or a finished object) in its place.
    bool value(const t_atom& a) {
        if (frames_.empty()) {
            t_atom lost = a;
            release_atom(lost);
            return refuse("a dictionary must be a JSON object");
        }
        Frame& f = frames_.back();
        if (f.dictionary)
            qhost::dict_set(f.dictionary, gensym(f.key.c_str()), {a});
        else
            f.atoms.push_back(a);
        return true;
    }

    static void release_atom(t_atom& a) {
        if (a.a_type != A_OBJ || !a.a_w.w_obj)
            return;
        if (object_classname(a.a_w.w_obj) == gensym("dictionary"))
            dictobj_release(reinterpret_cast<t_dictionary*>(a.a_w.w_obj));
        else
            object_free(a.a_w.w_obj);
    }

    static void release(Frame& f) {
        for (t_atom& a : f.atoms)
            release_atom(a);
        f.atoms.clear();
        if (f.dictionary)
            dictobj_release(f.dictionary);
        f.dictionary = nullptr;
    }

    std::vector<Frame> frames_;
    t_dictionary* result_ = nullptr;
    std::string error_;
};

// The JSON text without a trailing comment: the first '#' outside a string,
// which JSON itself never has there, starts it.
std::string_view without_comment(std::string_view text) {
    return text.substr(0, scan_outside_strings(text, [](char c) { return c == '#'; }));
}

} // namespace

t_dictionary* json_to_dictionary(std::string_view text, std::string* error) {
    DictionaryBuilder builder;
    const std::string_view json = without_comment(text);
    const bool read = nlohmann::json::sax_parse(json.begin(), json.end(), &builder);
    t_dictionary* d = read ? builder.take() : nullptr;
    if (!d)
        *error = builder.error().empty() ? "a dictionary must be a JSON object" : builder.error();
    return d;
}

} // namespace qsim

// Dictionaries, atom arrays and the registry of named dictionaries.
//
// A dictionary is reference counted: dict_new gives the caller one
// reference, registering hands that reference to the registry, and
// dictobj_findregistered_retain adds one that dictobj_release gives back.
// The last release frees the dictionary with every object atom it owns.
//
// A key holds either one atom or an array of atoms (of any length, one and
// none included), and the getters tell the two apart: dictionary_getatoms
// reads only arrays, the single-value getters only single values.
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "host_internal.h"

struct host_dictionary_entry {
    t_symbol* key;
    std::vector<t_atom> atoms;
    bool array; // false: exactly one atom, a single value
};

struct host_dictionary {
    t_object ob;
    long refs;
    // Keys in insertion order, as a patch author reads them back, and each
    // key's place among them, so that a lookup or a new key costs the same
    // however many keys there are.
    std::vector<host_dictionary_entry> entries;
    std::unordered_map<t_symbol*, std::size_t> index;
};

struct host_atomarray {
    t_object ob;
    std::vector<t_atom> atoms;
};

namespace {

t_max_err release_dictionary(t_object* obj);
t_max_err release_atomarray(t_object* obj);

constexpr qhost::InternalClass<host_dictionary> dictionary_class{"dictionary", release_dictionary};
constexpr qhost::InternalClass<host_atomarray> atomarray_class{"atomarray", release_atomarray};

// One lock guards every reference count and the registry: dictionaries are
// retained and released from the main thread and from device threads alike.
std::mutex& dictionary_mutex() {
    static std::mutex& m = *new std::mutex;
    return m;
}

std::map<std::string, host_dictionary*, std::less<>>& registry() {
    static auto& r = *new std::map<std::string, host_dictionary*, std::less<>>;
    return r;
}

void release_owned(std::vector<t_atom>& atoms) {
    for (t_atom& a : atoms)
        if (a.a_type == A_OBJ && a.a_w.w_obj)
            object_free(a.a_w.w_obj);
    atoms.clear();
}

// Drops one reference; returns the dictionary when that was the last one, for
// the caller to destroy outside the lock.
host_dictionary* drop_reference(host_dictionary* d) {
    return --d->refs == 0 ? d : nullptr;
}

void destroy(host_dictionary* d) {
    if (!d)
        return;
    for (auto& entry : d->entries)
        release_owned(entry.atoms);
    delete d;
}

t_max_err release_dictionary(t_object* obj) {
    host_dictionary* d = dictionary_class.record_of(obj);
    if (!d)
        return MAX_ERR_INVALID_PTR;
    host_dictionary* dead;
    {
        std::lock_guard<std::mutex> lock(dictionary_mutex());
        dead = drop_reference(d);
    }
    destroy(dead);
    return MAX_ERR_NONE;
}

t_max_err release_atomarray(t_object* obj) {
    host_atomarray* a = atomarray_class.record_of(obj);
    if (!a)
        return MAX_ERR_INVALID_PTR;
    release_owned(a->atoms);
    delete a;
    return MAX_ERR_NONE;
}

const host_dictionary_entry* find_entry(t_dictionary* d, t_symbol* key) {
    host_dictionary* dict = dictionary_class.record_of(d);
    if (!dict)
        return nullptr;
    auto it = dict->index.find(key);
    return it == dict->index.end() ? nullptr : &dict->entries[it->second];
}

// The key's atom when it holds a single value.
const t_atom* find_single(t_dictionary* d, t_symbol* key) {
    const host_dictionary_entry* entry = find_entry(d, key);
    return entry && !entry->array ? &entry->atoms[0] : nullptr;
}

// A single value read as the type its getter hands out: false when the atom
// is of another type. Any atom reads as an atom, and a float getter takes a
// whole number too.
bool read_single(const t_atom& a, t_atom& value) {
    value = a;
    return true;
}

bool read_single(const t_atom& a, t_atom_long& value) {
    if (a.a_type != A_LONG)
        return false;
    value = a.a_w.w_long;
    return true;
}

bool read_single(const t_atom& a, double& value) {
    if (a.a_type == A_FLOAT)
        value = a.a_w.w_float;
    else if (a.a_type == A_LONG)
        value = static_cast<double>(a.a_w.w_long);
    else
        return false;
    return true;
}

bool read_single(const t_atom& a, t_symbol*& value) {
    if (a.a_type != A_SYM)
        return false;
    value = a.a_w.w_sym;
    return true;
}

// What the single-value getters share: the key's single value, read into
// *value; nothing is written when it fails.
template <class T> t_max_err get_single(t_dictionary* d, t_symbol* key, T* value) {
    const t_atom* a = find_single(d, key);
    return a && value && read_single(*a, *value) ? MAX_ERR_NONE : MAX_ERR_GENERIC;
}

void set_entry(t_dictionary* d, t_symbol* key, std::vector<t_atom> atoms, bool array) {
    host_dictionary* dict = dictionary_class.record_of(d);
    if (!dict || !key) {
        release_owned(atoms);
        return;
    }
    auto [it, added] = dict->index.try_emplace(key, dict->entries.size());
    if (added) {
        dict->entries.push_back(host_dictionary_entry{key, std::move(atoms), array});
        return;
    }
    host_dictionary_entry& entry = dict->entries[it->second];
    release_owned(entry.atoms);
    entry.atoms = std::move(atoms);
    entry.array = array;
}

} // namespace

extern "C" {

HOST_API t_dictionary* dictobj_findregistered_retain(t_symbol* name) {
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(dictionary_mutex());
    auto it = registry().find(std::string_view(name->s_name));
    if (it == registry().end())
        return nullptr;
    it->second->refs++;
    return it->second;
}

HOST_API t_max_err dictobj_release(t_dictionary* d) {
    return release_dictionary(reinterpret_cast<t_object*>(d));
}

HOST_API t_max_err dictionary_getatoms(t_dictionary* d, t_symbol* key, long* argc, t_atom** argv) {
    const host_dictionary_entry* entry = find_entry(d, key);
    if (!entry || !entry->array || entry->atoms.size() > static_cast<std::size_t>(LONG_MAX) ||
        !argc || !argv)
        return MAX_ERR_GENERIC;
    *argc = static_cast<long>(entry->atoms.size());
    *argv = const_cast<t_atom*>(entry->atoms.data());
    return MAX_ERR_NONE;
}

HOST_API t_max_err dictionary_getatom(t_dictionary* d, t_symbol* key, t_atom* value) {
    return get_single(d, key, value);
}

HOST_API t_max_err dictionary_getlong(t_dictionary* d, t_symbol* key, t_atom_long* value) {
    return get_single(d, key, value);
}

HOST_API t_max_err dictionary_getfloat(t_dictionary* d, t_symbol* key, double* value) {
    return get_single(d, key, value);
}

HOST_API t_max_err dictionary_getsym(t_dictionary* d, t_symbol* key, t_symbol** value) {
    return get_single(d, key, value);
}

HOST_API t_max_err atomarray_getatoms(t_atomarray* a, long* argc, t_atom** argv) {
    host_atomarray* array = atomarray_class.record_of(a);
    if (!array || !argc || !argv)
        return MAX_ERR_GENERIC;
    *argc = static_cast<long>(array->atoms.size());
    *argv = array->atoms.data();
    return MAX_ERR_NONE;
}

} // extern "C"

namespace qhost {

t_dictionary* dict_new() {
    auto* d = new host_dictionary{};
    host_set_class(&d->ob, dictionary_class.get());
    d->refs = 1;
    return d;
}

void dict_set(t_dictionary* d, t_symbol* key, std::vector<t_atom> atoms) {
    const bool array = atoms.size() != 1;
    set_entry(d, key, std::move(atoms), array);
}

void dict_set_array(t_dictionary* d, t_symbol* key, std::vector<t_atom> atoms) {
    set_entry(d, key, std::move(atoms), true);
}

t_atomarray* atomarray_new(std::vector<t_atom> atoms) {
    auto* a = new host_atomarray{};
    host_set_class(&a->ob, atomarray_class.get());
    a->atoms = std::move(atoms);
    return a;
}

void dict_register(std::string_view name, t_dictionary* d) {
    host_dictionary* dict = dictionary_class.record_of(d);
    if (!dict)
        return;
    host_dictionary* dead = nullptr;
    {
        std::lock_guard<std::mutex> lock(dictionary_mutex());
        auto [it, added] = registry().try_emplace(std::string(name), dict);
        // The registry keeps the caller's reference and gives back the one it
        // held on what it replaces (the same dictionary included).
        if (!added) {
            dead = drop_reference(it->second);
            it->second = dict;
        }
    }
    destroy(dead);
}

std::optional<long> dict_refs(std::string_view name) {
    std::lock_guard<std::mutex> lock(dictionary_mutex());
    auto it = registry().find(name);
    if (it == registry().end())
        return std::nullopt;
    return it->second->refs - 1;
}

void dict_clear_registry() {
    std::vector<host_dictionary*> dead;
    {
        std::lock_guard<std::mutex> lock(dictionary_mutex());
        for (auto& [name, d] : registry())
            if (host_dictionary* gone = drop_reference(d))
                dead.push_back(gone);
        registry().clear();
    }
    for (host_dictionary* d : dead)
        destroy(d);
}

} // namespace qhost

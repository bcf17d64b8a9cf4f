/* The patching host's C interface as a plug-in sees it: classes and message
 * registration, objects and outlets, atoms and symbols, attributes and their
 * properties, the console, registered dictionaries and host memory.
 *
 * Plug-ins include this header and link against the host's API library
 * (MaxAPI). Everything here has C linkage. Unless a function says otherwise it
 * may be called from any thread; outlet_anything, gensym and object_error are
 * called from device library threads as a matter of course. */
#ifndef QUORBIT_HOST_API_H
#define QUORBIT_HOST_API_H

#include <stddef.h>
#include <stdint.h>

#include "quorbit_platform.h"

#if defined(MAXAPI_BUILDING)
#define HOST_API QUORBIT_EXPORT
#else
#define HOST_API QUORBIT_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t t_atom_long;   /* the host's integer: 64 bits on every platform */
typedef double t_atom_float;   /* the host's float */
typedef t_atom_long t_max_err; /* 0 for success */

enum { MAX_ERR_NONE = 0, MAX_ERR_GENERIC = -1, MAX_ERR_INVALID_PTR = -2 };

/* One symbol per text; symbols live until the process ends. */
typedef struct host_symbol {
    const char* s_name;
} t_symbol;

typedef struct host_class t_class;
typedef struct host_object_data t_object_data; /* host-private part of every object */

/* Header of every object the host knows: plug-in records start with it. */
typedef struct host_object {
    t_class* o_class;
    t_object_data* o_data;
} t_object;

typedef struct host_dictionary t_dictionary; /* an object of class "dictionary" */
typedef struct host_atomarray t_atomarray;   /* an object of class "atomarray" */

/* Atom types, also the argument type codes of class_new and class_addmethod. */
enum e_atomtype {
    A_NOTHING = 0, /* ends an argument type list; a method with no argument */
    A_LONG = 1,    /* handler gets a t_atom_long */
    A_FLOAT = 2,   /* handler gets a double */
    A_SYM = 3,     /* handler gets a t_symbol* */
    A_OBJ = 4,     /* atoms only: an object */
    A_GIMME = 8    /* handler gets (object, selector, count, atoms) */
};

typedef struct host_atom {
    short a_type;
    union {
        t_atom_long w_long;
        t_atom_float w_float;
        t_symbol* w_sym;
        t_object* w_obj;
    } a_w;
} t_atom;

/* A method as registered; the host casts it back by its argument type list:
 *   no argument:  void (*)(t_object* x)
 *   A_LONG:       void (*)(t_object* x, t_atom_long v)
 *   A_FLOAT:      void (*)(t_object* x, double v)
 *   A_SYM:        void (*)(t_object* x, t_symbol* s)
 *   A_GIMME:      void (*)(t_object* x, t_symbol* selector, long argc, t_atom* argv)
 * A constructor is void* (*)(t_symbol* name, long argc, t_atom* argv) and
 * returns the new object or NULL; a destructor is void (*)(t_object* x). */
typedef void (*t_method)(void);
typedef void* (*t_newmethod)(t_symbol* name, long argc, t_atom* argv);

/* An attribute setter: returns 0. */
typedef t_max_err (*t_attr_setter)(t_object* x, t_object* attr, long argc, t_atom* argv);
/* An attribute getter: called with *argc 0 and *argv NULL, it sets *argv to a
 * block from sysmem_newptr holding *argc atoms, which the host frees with
 * sysmem_freeptr; returns 0. */
typedef t_max_err (*t_attr_getter)(t_object* x, t_object* attr, long* argc, t_atom** argv);

/* ---- Classes ---------------------------------------------------------- */

/* Creates a class. The type codes after `type` describe the constructor's
 * arguments and end with A_NOTHING (0); A_GIMME hands the constructor the
 * creation arguments as a list. `menu` is unused and may be NULL. */
HOST_API t_class* class_new(const char* name, t_newmethod ctor, t_method dtor, long size,
                            t_method menu, short type, ...);

/* Adds a message: the type codes after the name end with A_NOTHING (0). */
HOST_API t_max_err class_addmethod(t_class* c, t_method m, const char* name, ...);

/* Registers the class in a namespace; objects of the "box" namespace are what
 * a patch can create. */
HOST_API t_max_err class_register(t_symbol* name_space, t_class* c);

/* ---- Objects and outlets ---------------------------------------------- */

/* Allocates a zero-filled record of the class's size with its header set;
 * NULL when memory runs out. */
HOST_API void* object_alloc(t_class* c);

/* Frees an object: calls its class's destructor, then releases its outlets
 * and its record. */
HOST_API t_max_err object_free(void* x);

/* Posts an error to the console, attributed to the object. */
HOST_API void object_error(t_object* x, const char* fmt, ...) QUORBIT_PRINTF(2, 3);

/* The class name of any host object (records of plug-in classes, dictionaries,
 * atom arrays). */
HOST_API t_symbol* object_classname(void* x);

/* Creates an outlet for any message. The outlet created last stands leftmost:
 * index 0. `type` is NULL. */
HOST_API void* outlet_new(void* x, const char* type);

/* Sends a message: the selector and argc atoms. */
HOST_API void* outlet_anything(void* outlet, t_symbol* selector, short argc, t_atom* argv);

/* ---- Atoms and symbols ------------------------------------------------ */

HOST_API t_max_err atom_setlong(t_atom* a, t_atom_long v);
HOST_API t_max_err atom_setfloat(t_atom* a, double v);
HOST_API t_max_err atom_setsym(t_atom* a, t_symbol* s);
HOST_API t_max_err atom_setobj(t_atom* a, void* o);
/* Readers accept an atom of any type: a float reads as a long by truncation
 * toward zero, a symbol or an object as 0; atom_getsym of a number or an
 * object gives the empty symbol; atom_getobj of a non-object gives NULL. */
HOST_API t_atom_long atom_getlong(const t_atom* a);
HOST_API t_atom_float atom_getfloat(const t_atom* a);
HOST_API t_symbol* atom_getsym(const t_atom* a);
HOST_API void* atom_getobj(const t_atom* a);

HOST_API t_symbol* gensym(const char* text);
/* Translated symbols and texts (this host translates to the same text). */
HOST_API t_symbol* gensym_tr(const char* text);
HOST_API const char* str_tr(const char* text);

/* ---- Attributes ------------------------------------------------------- */

/* The number of leading atoms before the first attribute argument, an atom
 * that is a symbol beginning with '@'. */
HOST_API long attr_args_offset(short argc, t_atom* argv);

/* Applies every "@name value..." group of the atoms through the attribute's
 * setter; a name that is no attribute of the object's class is posted as an
 * error and skipped. */
HOST_API t_max_err attr_args_process(void* x, short argc, t_atom* argv);

/* Creates an attribute bound to the record field at byte offset `offset`.
 * `type` is gensym("long") (a t_atom_long field), gensym("float64") (a double)
 * or gensym("symbol") (a t_symbol*). NULL getter or setter means the host's
 * default, which reads or writes the field in place. */
HOST_API t_object* attr_offset_new(const char* name, t_symbol* type, long flags, t_method getter,
                                   t_method setter, long offset);
HOST_API t_max_err class_addattr(t_class* c, t_object* attr);
HOST_API t_object* class_attr_get(t_class* c, t_symbol* attrname);

/* Attribute accessors and queries:
 *   object_method_imp(attr, gensym("setmethod"), gensym("get"), fn) installs
 *       the getter (NULL: the host's default),
 *   object_method_imp(attr, gensym("setmethod"), gensym("set"), fn) installs
 *       the setter, a t_attr_setter cast to t_method (NULL: the default),
 *   object_method_imp(attr, gensym("gettype"), NULL, NULL) returns the type
 *       symbol.
 * Returns NULL for anything else. */
HOST_API void* object_method_imp(void* attr, t_symbol* msg, t_symbol* which, t_method fn);

/* Sets a property of an attribute ("label", "style", "save", ...): `type` is
 * the property's type symbol and `text` its value as text. */
HOST_API t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* propname,
                                            t_symbol* type, long flags, const char* text);
/* The same with the value given by a format: "s" takes one t_symbol*, "l" one
 * t_atom_long, "f" one double. */
HOST_API t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* propname,
                                             t_symbol* type, long flags, const char* fmt, ...);

/* ---- Dictionaries ----------------------------------------------------- */

/* The dictionary registered under the name, with a reference taken for the
 * caller, or NULL. Give it back with dictobj_release. */
HOST_API t_dictionary* dictobj_findregistered_retain(t_symbol* name);
HOST_API t_max_err dictobj_release(t_dictionary* d);

/* Each returns 0 when the key is present and holds that kind of value, and
 * leaves the out-values untouched otherwise. A key holds either a single
 * atom or an array of atoms (of any length).
 *
 * dictionary_getatoms reads only an array: its count and its atoms (owned by
 * the dictionary). The count is a 32-bit integer on every platform, so that
 * the same plug-in code reads it on 64-bit Windows (where a long has 32 bits)
 * and elsewhere (where it has 64); an array too long for it is refused.
 * dictionary_getatom copies a single value's atom; dictionary_getlong needs a
 * single long atom, dictionary_getfloat a single long or float atom and
 * dictionary_getsym a single symbol atom. */
HOST_API t_max_err dictionary_getatoms(t_dictionary* d, t_symbol* key, int32_t* argc,
                                       t_atom** argv);
HOST_API t_max_err dictionary_getatom(t_dictionary* d, t_symbol* key, t_atom* value);
HOST_API t_max_err dictionary_getlong(t_dictionary* d, t_symbol* key, t_atom_long* value);
HOST_API t_max_err dictionary_getfloat(t_dictionary* d, t_symbol* key, double* value);
HOST_API t_max_err dictionary_getsym(t_dictionary* d, t_symbol* key, t_symbol** value);

/* The atoms of an atom array (owned by the array). */
HOST_API t_max_err atomarray_getatoms(t_atomarray* a, long* argc, t_atom** argv);

/* ---- Host memory ------------------------------------------------------ */

/* A block of `size` bytes, or NULL. Live blocks are counted. */
HOST_API void* sysmem_newptr(long size);
HOST_API void sysmem_freeptr(void* p);

#ifdef __cplusplus
}
#endif

#endif

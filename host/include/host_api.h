/* The patching host's C interface as a plug-in sees it: classes and message
 * registration, objects and outlets, atoms and symbols, attributes and their
 * properties, the console, queue elements, registered dictionaries and host
 * memory.
 *
 * Plug-ins include this header and link against the host's API library
 * (MaxAPI). Everything here has C linkage, and every type, size, field offset,
 * parameter and return type is the host's own binary interface, so that a
 * plug-in built against this header runs in the host itself: the assertions
 * at the end pin the layouts on 64-bit targets.
 *
 * Threads: outlet_anything and object_error may be called only on the host's
 * main thread (where the host calls constructors, destructors, message
 * handlers and queue element functions). A device library thread hands its
 * output over with a queue element (qelem_set). gensym, the atom functions,
 * qelem_set and host memory may be called from any thread. */
#ifndef QUORBIT_HOST_API_H
#define QUORBIT_HOST_API_H

#include <stddef.h>
#include <stdint.h>

#include "quorbit_export.h"

#if defined(MAXAPI_BUILDING)
#define HOST_API QUORBIT_EXPORT
#else
#define HOST_API QUORBIT_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef intptr_t t_ptr_int;    /* a signed integer as wide as a pointer */
typedef uintptr_t t_ptr_size;  /* an unsigned size as wide as a pointer */
typedef t_ptr_int t_atom_long; /* the host's integer: 64 bits on 64-bit targets */
typedef double t_atom_float;   /* the host's float */
typedef t_atom_long t_max_err; /* 0 for success */

enum { MAX_ERR_NONE = 0, MAX_ERR_GENERIC = -1, MAX_ERR_INVALID_PTR = -2 };

typedef struct host_class t_class;

/* Header of every object the host knows: four pointer-sized words that belong
 * to the host. A plug-in record starts with one and never reads or writes its
 * words; the plug-in's own fields follow it. */
typedef struct host_object {
    void* o_reserved[4];
} t_object;

/* One symbol per text; symbols live until the process ends. The second word
 * is the host's (the object bound to the name, if any): plug-ins read only
 * s_name. */
typedef struct host_symbol {
    const char* s_name;
    t_object* s_thing;
} t_symbol;

typedef struct host_dictionary t_dictionary; /* an object of class "dictionary" */
typedef struct host_atomarray t_atomarray;   /* an object of class "atomarray" */

/* Atom types, also the argument type codes of class_new and class_addmethod. */
enum e_atomtype {
    A_NOTHING = 0, /* ends an argument type list; a method with no argument */
    A_LONG = 1,    /* handler gets a t_atom_long */
    A_FLOAT = 2,   /* handler gets a double */
    A_SYM = 3,     /* handler gets a t_symbol* */
    A_OBJ = 4,     /* atoms only: an object */
    A_GIMME = 8,   /* handler gets (object, selector, count, atoms) */
    A_CANT = 9     /* a method the host calls itself, never a patch (assist) */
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

/* The "assist" method, registered with the single type code A_CANT: the host
 * calls it for the text it shows while the pointer rests on an inlet or an
 * outlet. `box` is the host's box of the object, `message` says which of the
 * two, `index` counts inlets or outlets from the left from 0, and `text` is a
 * zero-filled buffer of at least HOST_ASSIST_TEXT_SIZE bytes to fill with a
 * NUL-terminated text. */
enum e_assist_message { ASSIST_INLET = 1, ASSIST_OUTLET = 2 };
#define HOST_ASSIST_TEXT_SIZE 256
typedef void (*t_assist_method)(t_object* x, void* box, long message, long index, char* text);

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
HOST_API void attr_args_process(void* x, short argc, t_atom* argv);

/* Creates an attribute bound to the record field at byte offset `offset`.
 * `type` is gensym("long") (a field of the platform's long: 4 bytes on 64-bit
 * Windows, 8 on Linux and macOS), gensym("float64") (a double) or
 * gensym("symbol") (a t_symbol*). NULL getter or setter means the host's
 * default, which reads or writes the field in place at that width. */
HOST_API t_object* attr_offset_new(const char* name, t_symbol* type, long flags, t_method getter,
                                   t_method setter, long offset);
HOST_API t_max_err class_addattr(t_class* c, t_object* attr);
HOST_API t_object* class_attr_get(t_class* c, t_symbol* attrname);

/* Sends a message to a host object with up to eight pointer-sized arguments
 * (unused ones NULL). An attribute answers:
 *   (attr, gensym("setmethod"), gensym("get"), fn, NULL...) installs the
 *       getter, a t_attr_getter given as a pointer (NULL: the host's default),
 *   (attr, gensym("setmethod"), gensym("set"), fn, NULL...) installs the
 *       setter, a t_attr_setter given as a pointer (NULL: the default),
 *   (attr, gensym("gettype"), NULL...) returns the type symbol.
 * Returns NULL for anything else. */
HOST_API void* object_method_imp(void* x, void* msg, void* p1, void* p2, void* p3, void* p4,
                                 void* p5, void* p6, void* p7, void* p8);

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
 * dictionary_getatoms reads only an array: its count, as the platform's long,
 * and its atoms (owned by the dictionary); an array too long for a long is
 * refused. dictionary_getatom copies a single value's atom; dictionary_getlong needs a
 * single long atom, dictionary_getfloat a single long or float atom and
 * dictionary_getsym a single symbol atom. */
HOST_API t_max_err dictionary_getatoms(t_dictionary* d, t_symbol* key, long* argc, t_atom** argv);
HOST_API t_max_err dictionary_getatom(t_dictionary* d, t_symbol* key, t_atom* value);
HOST_API t_max_err dictionary_getlong(t_dictionary* d, t_symbol* key, t_atom_long* value);
HOST_API t_max_err dictionary_getfloat(t_dictionary* d, t_symbol* key, double* value);
HOST_API t_max_err dictionary_getsym(t_dictionary* d, t_symbol* key, t_symbol** value);

/* The atoms of an atom array (owned by the array). */
HOST_API t_max_err atomarray_getatoms(t_atomarray* a, long* argc, t_atom** argv);

/* ---- Host memory ------------------------------------------------------ */

/* A block of `size` bytes, or NULL. Live blocks are counted. */
HOST_API void* sysmem_newptr(t_ptr_size size);
HOST_API void sysmem_freeptr(void* p);

/* ---- Queue elements --------------------------------------------------- */

/* A queue element runs a function of an object on the host's main thread:
 * qelem_set, from any thread, asks for one run of fn(obj) as soon as the main
 * thread is free; setting an element that is already set changes nothing (the
 * run to come covers both). The host runs set elements in the order they were
 * set. qelem_unset withdraws a run not yet begun; qelem_free unsets and
 * destroys the element. Create, unset and free on the main thread. NULL when
 * memory runs out. */
typedef struct host_qelem t_qelem;
HOST_API t_qelem* qelem_new(void* obj, t_method fn);
HOST_API void qelem_set(t_qelem* q);
HOST_API void qelem_unset(t_qelem* q);
HOST_API void qelem_free(t_qelem* q);

#ifdef __cplusplus
}
#endif

/* ---- Layouts the host relies on --------------------------------------- */

#ifdef __cplusplus
#define HOST_API_ASSERT(condition, why) static_assert(condition, why)
#else
#define HOST_API_ASSERT(condition, why) _Static_assert(condition, why)
#endif

#if UINTPTR_MAX == 0xffffffffffffffffu
HOST_API_ASSERT(sizeof(t_object) == 32, "the object header is four 8-byte words");
HOST_API_ASSERT(sizeof(t_symbol) == 16, "a symbol is its name and one more pointer");
HOST_API_ASSERT(offsetof(t_symbol, s_name) == 0, "a symbol's name comes first");
HOST_API_ASSERT(sizeof(t_atom) == 16, "an atom is a type word and an 8-byte value");
HOST_API_ASSERT(offsetof(t_atom, a_w) == 8, "an atom's value follows its type at 8 bytes");
HOST_API_ASSERT(sizeof(t_atom_long) == 8 && sizeof(t_atom_float) == 8,
                "the host's numbers are 8 bytes wide");
HOST_API_ASSERT(sizeof(t_ptr_size) == 8, "host memory sizes are pointer-wide");
#endif
HOST_API_ASSERT(A_GIMME == 8 && A_CANT == 9, "the host's codes of the list and host-only methods");
HOST_API_ASSERT(ASSIST_INLET == 1 && ASSIST_OUTLET == 2, "the host's codes of an assist call");

#endif

// Objects, outlets, the console and message dispatch.
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "host_internal.h"

namespace {

// The hooks are swapped under the mutex and called through a copy of the
// pointer, so concurrent output never sees a hook half replaced and a hook
// cleared meanwhile stays alive until its last call returns. Never destroyed:
// device threads may still post while the process exits.
struct Hooks {
    std::mutex mutex;
    std::shared_ptr<const qhost::OutletHook> outlet;
    std::shared_ptr<const qhost::ConsoleHook> console;
};

Hooks& hooks() {
    static Hooks& h = *new Hooks;
    return h;
}

template <class Hook>
std::shared_ptr<const Hook> current(std::shared_ptr<const Hook> Hooks::*which) {
    Hooks& h = hooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.*which;
}

template <class Hook> void install(std::shared_ptr<const Hook> Hooks::*which, Hook hook) {
    auto replacement = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
    Hooks& h = hooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    std::swap(h.*which, replacement);
}

std::atomic<bool> fail_next_alloc{false};

// The host's main thread is the one that loads the host layer (before the
// program's main, or when a host program loads it). Outlet calls and posts
// from any thread but it and the scheduler thread are counted: plug-ins must
// hand them over with a queue element.
const std::thread::id main_thread = std::this_thread::get_id();
std::atomic<long> off_main_outputs{0};

void check_thread() {
    if (std::this_thread::get_id() != main_thread && !qhost::on_scheduler_thread())
        off_main_outputs.fetch_add(1, std::memory_order_relaxed);
}

// The object new_object is constructing on this thread: object_alloc of its
// class attaches the label to the record, once.
struct Construction {
    const t_class* cls;
    const std::string* label;
};
thread_local Construction* constructing = nullptr;

const std::string& empty_label() {
    static const std::string& empty = *new std::string;
    return empty;
}

std::string format_text(const char* fmt, va_list args) QUORBIT_PRINTF(1, 0);
std::string format_text(const char* fmt, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    }
    return text;
}

bool is_number(const t_atom& a) {
    return a.a_type == A_LONG || a.a_type == A_FLOAT;
}

// Calls the method with the message's atoms as they are: nothing is copied.
qhost::SendResult call_method(t_object* obj, const host_method& m, t_symbol* selector, long argc,
                              t_atom* argv) {
    using qhost::SendResult;
    const t_atom* first = argc > 0 ? argv : nullptr;
    switch (m.call) {
    case host_call::none:
        reinterpret_cast<void (*)(t_object*)>(m.fn)(obj);
        return SendResult::ok;
    case host_call::long_arg:
        if (!first || !is_number(*first))
            return SendResult::bad_arguments;
        reinterpret_cast<void (*)(t_object*, t_atom_long)>(m.fn)(obj, atom_getlong(first));
        return SendResult::ok;
    case host_call::float_arg:
        if (!first || !is_number(*first))
            return SendResult::bad_arguments;
        reinterpret_cast<void (*)(t_object*, double)>(m.fn)(obj, atom_getfloat(first));
        return SendResult::ok;
    case host_call::symbol_arg:
        if (!first || first->a_type != A_SYM)
            return SendResult::bad_arguments;
        reinterpret_cast<void (*)(t_object*, t_symbol*)>(m.fn)(obj, first->a_w.w_sym);
        return SendResult::ok;
    case host_call::list:
        reinterpret_cast<void (*)(t_object*, t_symbol*, long, t_atom*)>(m.fn)(obj, selector, argc,
                                                                              argv);
        return SendResult::ok;
    }
    return SendResult::not_understood;
}

// An attribute set by message: its setter gets atoms of its own.
qhost::SendResult set_attribute_from(t_object* obj, std::string_view name, long argc,
                                     const t_atom* argv) {
    host_attribute* attr = qhost::find_attr(host_class_of(obj), name);
    if (!attr)
        return qhost::SendResult::not_understood;
    std::vector<t_atom> atoms;
    if (argc > 0 && argv)
        atoms.assign(argv, argv + argc);
    qhost::set_attribute(obj, attr, static_cast<long>(atoms.size()), atoms.data());
    return qhost::SendResult::ok;
}

} // namespace

extern "C" {

HOST_API void* object_alloc(t_class* c) {
    if (!c || fail_next_alloc.exchange(false) || qhost::memory_request_refused())
        return nullptr;
    std::size_t size = std::max(static_cast<std::size_t>(std::max(c->size, 0L)), sizeof(t_object));
    auto* obj = static_cast<t_object*>(std::calloc(1, size));
    if (!obj)
        return nullptr;
    // The real host initialises the header only: in strict mode the rest
    // holds a pattern that no field's default value (0, NULL) has.
    if (qhost::strict())
        std::memset(reinterpret_cast<unsigned char*>(obj) + sizeof(t_object), 0xa5,
                    size - sizeof(t_object));
    host_set_class(obj, c);
    host_set_data(obj, new host_object_data);
    if (constructing && constructing->cls == c) {
        host_data_of(obj)->label = *constructing->label;
        constructing->cls = nullptr;
    }
    return obj;
}

HOST_API t_max_err object_free(void* x) {
    auto* obj = static_cast<t_object*>(x);
    if (!obj || !host_class_of(obj))
        return MAX_ERR_INVALID_PTR;
    t_class* c = host_class_of(obj);
    if (c->release)
        return c->release(obj);
    // The destructor may still send on the object's outlets, so they go after
    // it.
    if (c->dtor)
        reinterpret_cast<void (*)(t_object*)>(c->dtor)(obj);
    delete host_data_of(obj);
    std::free(obj);
    return MAX_ERR_NONE;
}

HOST_API void object_error(t_object* x, const char* fmt, ...) {
    if (!fmt)
        return;
    check_thread();
    if (qhost::strict())
        qhost::check_post_format(x, fmt);
    va_list args;
    va_start(args, fmt);
    std::string text = format_text(fmt, args);
    va_end(args);
    if (auto hook = current(&Hooks::console))
        (*hook)(x, text.c_str());
}

HOST_API void* outlet_new(void* x, const char*) {
    auto* obj = static_cast<t_object*>(x);
    if (!obj || !host_data_of(obj) || qhost::memory_request_refused())
        return nullptr;
    host_object_data& data = *host_data_of(obj);
    data.outlets.push_back(std::make_unique<host_outlet>(host_outlet{obj, data.outlets.size()}));
    data.outlet_count.fetch_add(1);
    return data.outlets.back().get();
}

HOST_API void* outlet_anything(void* outlet, t_symbol* selector, short argc, t_atom* argv) {
    auto* o = static_cast<host_outlet*>(outlet);
    if (!o)
        return nullptr;
    check_thread();
    std::size_t count = host_data_of(o->owner)->outlet_count.load();
    int index = static_cast<int>(count - 1 - o->creation_index);
    if (auto hook = current(&Hooks::outlet))
        (*hook)(o->owner, index, selector, argc, argv);
    return outlet;
}

} // extern "C"

namespace qhost {

void set_outlet_hook(OutletHook hook) {
    install(&Hooks::outlet, std::move(hook));
}

void set_console_hook(ConsoleHook hook) {
    install(&Hooks::console, std::move(hook));
}

t_object* new_object(t_class* c, std::string_view label, long argc, const t_atom* argv) {
    if (!c || !c->ctor)
        return nullptr;
    const std::string name(label);
    // The constructor gets atoms of its own: it may change them, the caller's
    // stay as they were.
    std::vector<t_atom> args;
    if (argc > 0 && argv)
        args.assign(argv, argv + argc);
    Construction here{c, &name};
    Construction* outer = std::exchange(constructing, &here);
    void* obj = c->ctor(c->symbol, static_cast<long>(args.size()), args.data());
    constructing = outer;
    return static_cast<t_object*>(obj);
}

const std::string& object_label(const t_object* obj) {
    return obj && host_data_of(obj) ? host_data_of(obj)->label : empty_label();
}

SendResult send(t_object* obj, t_symbol* selector, long argc, const t_atom* argv) {
    if (!obj || !host_class_of(obj) || !selector)
        return SendResult::not_understood;
    if (argc < 0 || !argv)
        argc = 0;
    const auto& methods = host_class_of(obj)->method_table;
    auto m = methods.find(selector);
    if (m == methods.end())
        return set_attribute_from(obj, selector->s_name, argc, argv);
    return call_method(obj, m->second, selector, argc,
                       const_cast<t_atom*>(argc > 0 ? argv : nullptr));
}

SendResult send(t_object* obj, std::string_view selector, long argc, const t_atom* argv) {
    if (!obj || !host_class_of(obj))
        return SendResult::not_understood;
    // A text no symbol was made for names no method: no symbol is made for it.
    if (t_symbol* s = qhost::find_symbol(selector))
        return send(obj, s, argc, argv);
    if (argc < 0 || !argv)
        argc = 0;
    return set_attribute_from(obj, selector, argc, argv);
}

void object_alloc_fail_next() {
    fail_next_alloc.store(true);
}

bool on_main_thread() {
    return std::this_thread::get_id() == main_thread;
}

long off_main_thread_outputs() {
    return off_main_outputs.load(std::memory_order_relaxed);
}

} // namespace qhost

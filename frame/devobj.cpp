// The device object's life: the plug-in's class, creation from creation and
// attribute arguments, destruction, start and stop, the device event outputs
// and the error reporter.
#include "devobj.h"
#include "devobj_docs.h"

#include "devobj_events.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

t_class* devobj_class = nullptr;

namespace {

const devobj_channel_type* channel_type = nullptr;

// The creation arguments, tried in this order; each reads like the sscanf
// pattern "name=%ld".
struct argument_pattern {
    const char* prefix;
    long t_devobj::*field;
};

constexpr argument_pattern argument_patterns[] = {
    {"serialnumber=", &t_devobj::serialnumber},
    {"hubport=", &t_devobj::hubport},
    {"channel=", &t_devobj::channel},
    {"ishubport=", &t_devobj::ishubport},
    {"remote=", &t_devobj::remote},
    {"local=", &t_devobj::local},
    {"verbose=", &t_devobj::verbose},
};

enum class argument_result { stored, unsupported, out_of_range };

// Matches one leading creation argument against the patterns. A pattern
// matches when the text starts with its prefix and a decimal number follows
// (leading white space and a sign allowed, conversion stopping at the first
// non-digit), as sscanf reads "%ld". The number must fit in 32 bits: cut to 32
// bits a larger one could turn into -1, "any device".
argument_result devobj_store_argument(t_devobj* x, const char* text) {
    for (const argument_pattern& p : argument_patterns) {
        std::size_t n = std::strlen(p.prefix);
        if (std::strncmp(text, p.prefix, n) != 0)
            continue;
        const char* digits = text + n;
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(digits, &end, 10);
        if (end == digits)
            continue;
        if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return argument_result::out_of_range;
        x->*p.field = static_cast<int32_t>(value);
        return argument_result::stored;
    }
    return argument_result::unsupported;
}

// A double as the shortest text that reads back as the same number, with
// ".0" added when that text would read as an integer.
void devobj_float_text(double v, char* buffer, std::size_t size) {
    std::to_chars_result r = std::to_chars(buffer, buffer + size - 1, v);
    std::size_t n = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buffer) : 0;
    buffer[n] = '\0';
    if (n > 0 && n + 2 < size && std::strpbrk(buffer, ".eEn") == nullptr) {
        buffer[n] = '.';
        buffer[n + 1] = '0';
        buffer[n + 2] = '\0';
    }
}

// Posts a refused creation argument with its text whole; numbers, which
// never match a pattern, are shown as they were typed rather than as an
// empty text.
void devobj_post_argument(t_devobj* x, const char* format, const t_atom* a) {
    char number[64];
    if (a->a_type == A_LONG) {
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(a->a_w.w_long));
        object_error(&x->ob, format, number);
    } else if (a->a_type == A_FLOAT) {
        devobj_float_text(a->a_w.w_float, number, sizeof number);
        object_error(&x->ob, format, number);
    } else {
        object_error(&x->ob, format, atom_getsym(a)->s_name);
    }
}

// Releases what a failed creation made, through the host, whose free runs
// devobj_free: the handle first, which stops its callbacks, then the link and
// the record.
void* devobj_abandon(t_devobj* x) {
    object_free(x);
    return nullptr;
}

// Installs the frame's three handlers, in this order. An object without one
// of them could never report what it carries, so a refusal is posted as a
// refused open is and fails the creation; false then.
bool devobj_install_callbacks(t_devobj* x) {
    const char* installer = "setOnErrorHandler";
    QuorbitReturnCode code = Quorbit_setOnErrorHandler(x->handle, devobj_on_error, x->link);
    if (code == QUORBIT_OK) {
        installer = "setOnAttachHandler";
        code = Quorbit_setOnAttachHandler(x->handle, devobj_on_attach, x->link);
    }
    if (code == QUORBIT_OK) {
        installer = "setOnDetachHandler";
        code = Quorbit_setOnDetachHandler(x->handle, devobj_on_detach, x->link);
    }
    if (code == QUORBIT_OK)
        return true;
    devobj_error(x, code, "%s failed", installer);
    return false;
}

short devobj_host_count(long argc) {
    return static_cast<short>(argc > SHRT_MAX ? SHRT_MAX : (argc < 0 ? 0 : argc));
}

} // namespace

int devobj_main(const devobj_channel_type* type) {
    channel_type = type;
    devobj_class = class_new(type->class_name, devobj_new, reinterpret_cast<t_method>(devobj_free),
                             sizeof(t_devobj), nullptr, A_GIMME, A_NOTHING);
    devobj_add_common_methods();
    devobj_add_messages(devobj_class, devobj_run_messages());
    devobj_add_addressing_attrs(devobj_class);
    devobj_add_messages(devobj_class, type->messages);
    class_addmethod(devobj_class, reinterpret_cast<t_method>(devobj_assist), "assist", A_CANT,
                    A_NOTHING);
    if (type->on_register)
        type->on_register();
    class_register(gensym("box"), devobj_class);
    return 0;
}

void devobj_add_messages(t_class* c, std::span<const devobj_message> messages) {
    for (const devobj_message& m : messages)
        m.form->add(c, m.name);
}

const char* devobj_creation_argument(std::size_t i) {
    return i < std::size(argument_patterns) ? argument_patterns[i].prefix : nullptr;
}

bool devobj_enum_names(const char* type, int32_t value, const char* name) {
    const char* back = Quorbit_enumString(type, value);
    return back && std::strcmp(back, name) == 0;
}

bool devobj_enum_value(const char* type, const char* name, int32_t* value) {
    const int32_t v = Quorbit_enumFromString(name);
    if (v == -1 || !devobj_enum_names(type, v, name))
        return false;
    *value = v;
    return true;
}

void* devobj_new(t_symbol*, long argc, t_atom* argv) {
    auto* x = static_cast<t_devobj*>(object_alloc(devobj_class));
    if (!x)
        return nullptr;
    // Every field devobj_free reads is set before the first path to it: the
    // host initialises only the header.
    x->handle = nullptr;
    x->link = nullptr;
    x->main_outlet = nullptr;
    x->error_outlet = nullptr;
    x->serialnumber = -1;
    x->hubport = -1;
    x->channel = -1;
    x->ishubport = 0;
    x->local = 0;
    x->remote = 0;
    x->verbose = 0;

    short count = devobj_host_count(argc);
    long leading = attr_args_offset(count, argv);
    for (long i = 0; i < leading; i++) {
        argument_result r = devobj_store_argument(x, atom_getsym(&argv[i])->s_name);
        if (r == argument_result::stored)
            continue;
        if (r == argument_result::out_of_range)
            devobj_post_argument(x, "argument out of range: %s (must be -2147483648 to 2147483647)",
                                 &argv[i]);
        else
            devobj_post_argument(x, "unsupported argument: %s", &argv[i]);
        return devobj_abandon(x);
    }

    x->error_outlet = outlet_new(x, nullptr);
    x->main_outlet = outlet_new(x, nullptr);
    // Without its outlets the object could report nothing: no object, as
    // when the record itself cannot be had.
    if (!x->error_outlet || !x->main_outlet)
        return devobj_abandon(x);

    x->link = devobj_link_new(x);
    if (!x->link) {
        object_error(&x->ob, "event queue: memory allocation failed");
        return devobj_abandon(x);
    }

    // The handle goes into the record only once the attribute arguments are
    // applied: until then the addressing setters find no handle and store
    // their values only. Creation then hands the final addressing over, installs
    // the callbacks and opens the channel once, so no attach can come before
    // the callbacks are there to report it.
    QuorbitHandle handle = nullptr;
    if (channel_type->create(&handle) != QUORBIT_OK)
        return devobj_abandon(x);

    attr_args_process(x, count, argv);
    x->handle = handle;

    if (const QuorbitReturnCode refused = devobj_apply_addressing(x); refused != QUORBIT_OK) {
        // The code is this frame's own: the library's last error has nothing
        // to do with it.
        object_error(&x->ob, "failed to process arguments: 0x%02x", static_cast<unsigned>(refused));
        return devobj_abandon(x);
    }

    if (!devobj_install_callbacks(x))
        return devobj_abandon(x);

    QuorbitReturnCode code = Quorbit_open(x->handle);
    if (code != QUORBIT_OK) {
        devobj_error(x, code, "open failed");
        return devobj_abandon(x);
    }

    if (channel_type->after_open)
        channel_type->after_open(x);
    return x;
}

void devobj_free(t_devobj* x) {
    if (x->handle) {
        const QuorbitReturnCode code = channel_type->destroy(&x->handle);
        if (code != QUORBIT_OK) {
            // The library keeps the handle, and with it the link as the
            // context of its callbacks and of completions still to come:
            // the link stays behind, cut off from the record the host frees.
            devobj_error(x, code, "delete failed");
            devobj_link_abandon(x->link);
            return;
        }
    }
    // The handle is gone, and with it every callback: nothing can set the
    // queue element any more.
    devobj_link_free(x->link);
}

void devobj_start(t_devobj* x) {
    x->link->flags.fetch_or(DEVOBJ_STARTED, std::memory_order_relaxed);
}

void devobj_stop(t_devobj* x) {
    x->link->flags.fetch_and(~DEVOBJ_STARTED, std::memory_order_relaxed);
}

bool devobj_started(const t_devobj* x) {
    return devobj_link_started(x->link);
}

void devobj_on_attach(QuorbitHandle, void* context) {
    devobj_queue_event(static_cast<devobj_link*>(context), devobj_event_kind::attach);
}

void devobj_on_detach(QuorbitHandle, void* context) {
    devobj_queue_event(static_cast<devobj_link*>(context), devobj_event_kind::detach);
}

void devobj_on_error(QuorbitHandle, void* context, int32_t code, const char* description) {
    devobj_queue_error(static_cast<devobj_link*>(context), code, description);
}

void devobj_error(t_devobj* x, int32_t code, const char* format, ...) {
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    if (code == QUORBIT_OK) {
        object_error(&x->ob, "%s", message);
        return;
    }
    devobj_failure failure;
    devobj_read_failure(code, &failure);
    devobj_post_failure(x, message, &failure);
}

void devobj_read_failure(int32_t code, devobj_failure* failure) {
    failure->form = devobj_failure_form::code;
    failure->code = code;
    failure->detail = nullptr;
    failure->short_text[0] = '\0';

    int32_t last_code = 0;
    const char* last_text = nullptr;
    std::size_t length = 0;
    if (Quorbit_getLastError(&last_code, &last_text, nullptr, &length) != QUORBIT_OK || length == 0)
        return;
    const std::size_t capacity = length;
    char* detail = static_cast<char*>(sysmem_newptr(capacity));
    if (!detail) {
        failure->form = devobj_failure_form::short_text;
        std::snprintf(failure->short_text, sizeof failure->short_text, "%s",
                      last_text ? last_text : "");
        return;
    }
    if (Quorbit_getLastError(&last_code, &last_text, detail, &length) != QUORBIT_OK) {
        sysmem_freeptr(detail);
        return;
    }
    detail[capacity - 1] = '\0';
    failure->form = devobj_failure_form::detail;
    failure->detail = detail;
}

void devobj_post_failure(t_devobj* x, const char* message, devobj_failure* failure) {
    const unsigned shown = static_cast<uint32_t>(failure->code);
    switch (failure->form) {
    case devobj_failure_form::detail:
        object_error(&x->ob, "%s: %s", message, failure->detail);
        break;
    case devobj_failure_form::short_text:
        object_error(&x->ob, "%s: 0x%02x (%s)", message, shown, failure->short_text);
        break;
    case devobj_failure_form::code:
        object_error(&x->ob, "%s: 0x%02x", message, shown);
        break;
    }
    devobj_release_failure(failure);
}

void devobj_release_failure(devobj_failure* failure) {
    if (failure->detail)
        sysmem_freeptr(failure->detail);
    failure->detail = nullptr;
    failure->form = devobj_failure_form::code;
}

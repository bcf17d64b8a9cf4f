// The host mode and the strict notes: in strict mode the host gives plug-ins
// only what the real host promises, and reports each call that relies on
// more.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "host_internal.h"

namespace {

std::atomic<bool> strict_mode{false};
std::atomic<long> notes{0};

// Swapped under the mutex and called through a copy of the pointer, so that
// a note on another thread never sees the hook half replaced. Never
// destroyed: a device thread may still free memory while the process exits.
struct StrictHookSlot {
    std::mutex mutex;
    std::shared_ptr<const qhost::StrictHook> hook;
};

StrictHookSlot& slot() {
    static StrictHookSlot& s = *new StrictHookSlot;
    return s;
}

// The length of the directive that starts at fmt (just after its '%'):
// flags, width, precision, length modifier and conversion. Whether it is one
// the real host formats: %%, %d, %ld, %lld, %s, %x, %f and %g.
bool directive_allowed(const char* fmt, std::size_t* length) {
    const char* p = fmt;
    while (*p && std::strchr("-+ #0", *p))
        p++;
    while (*p && (std::strchr("0123456789*", *p)))
        p++;
    if (*p == '.') {
        p++;
        while (*p && std::strchr("0123456789*", *p))
            p++;
    }
    const char* modifier = p;
    while (*p && std::strchr("hlLqjzt", *p))
        p++;
    const std::string_view length_modifier(modifier, static_cast<std::size_t>(p - modifier));
    const char conversion = *p;
    if (conversion)
        p++;
    *length = static_cast<std::size_t>(p - fmt);
    if (conversion == '%')
        return modifier == fmt; // "%%" alone
    if (conversion == 'd')
        return length_modifier.empty() || length_modifier == "l" || length_modifier == "ll";
    return length_modifier.empty() && conversion && std::strchr("sxfg", conversion);
}

} // namespace

namespace qhost {

void set_host_mode(HostMode mode) {
    strict_mode.store(mode == HostMode::strict, std::memory_order_relaxed);
}

HostMode host_mode() {
    return strict() ? HostMode::strict : HostMode::standard;
}

bool strict() {
    return strict_mode.load(std::memory_order_relaxed);
}

void set_strict_hook(StrictHook hook) {
    auto replacement = hook ? std::make_shared<const StrictHook>(std::move(hook)) : nullptr;
    StrictHookSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::swap(s.hook, replacement);
}

long strict_notes() {
    return notes.load(std::memory_order_relaxed);
}

void strict_note(t_object* obj, const std::string& text) {
    notes.fetch_add(1, std::memory_order_relaxed);
    std::shared_ptr<const StrictHook> hook;
    {
        StrictHookSlot& s = slot();
        std::lock_guard<std::mutex> lock(s.mutex);
        hook = s.hook;
    }
    if (hook)
        (*hook)(obj, text.c_str());
}

void check_post_format(t_object* obj, const char* fmt) {
    for (const char* p = std::strchr(fmt, '%'); p; p = std::strchr(p, '%')) {
        std::size_t length = 0;
        if (!directive_allowed(p + 1, &length)) {
            strict_note(obj, "object_error format directive " + std::string(p, length + 1));
            return;
        }
        p += length + 1;
    }
}

} // namespace qhost

// The library-wide part: the channel types, the calling thread's last error,
// the call gate (trace hook, injected failures, the registry of function
// names), the create hook and the library-wide functions.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "property_rows.h"

namespace qlib {
namespace {

// The channel types, filled by their entries' registrations at load.
std::vector<ChannelType>& type_registry() {
    static std::vector<ChannelType> types;
    return types;
}

// A thread's last error belongs to the reset epoch it was recorded in, so
// that reset() clears the last error of every thread at once.
struct LastError {
    // 0 is older than the first error_epoch, 1, so a thread that has recorded nothing has no last
    // error.
    uint64_t epoch = 0;
    int32_t code = 0;
    std::string detail;
};
thread_local LastError last_error;
std::atomic<uint64_t> error_epoch{1};

// Returns string literals, so the pointer that Quorbit_getLastError hands out stays valid for
// good.
const char* code_text(int32_t code) {
    switch (code) {
    case QUORBIT_EPERM:
        return "Not permitted";
    case QUORBIT_ENOENT:
        return "No such entity";
    case QUORBIT_ETIMEOUT:
        return "Timed out";
    case QUORBIT_EIO:
        return "I/O error";
    case QUORBIT_ENOMEMORY:
        return "Out of memory";
    case QUORBIT_EBUSY:
        return "Busy";
    case QUORBIT_EUNSUPPORTED:
        return "Not supported";
    case QUORBIT_EINVALID:
        return "Invalid argument";
    case QUORBIT_ENOSPACE:
        return "Buffer too small";
    case QUORBIT_EWRONGDEVICE:
        return "Wrong channel type";
    case QUORBIT_EUNKNOWNVAL:
        return "Unknown value";
    case QUORBIT_ENOTATTACHED:
        return "Not attached";
    case QUORBIT_EOUTOFRANGE:
        return "Out of range";
    case QUORBIT_ECLOSED:
        return "Closed";
    case QUORBIT_ENOTCONFIGURED:
        return "Not configured";
    default:
        return "Unknown error";
    }
}

// What a named function is to fail with; unless always is set, it is dropped once taken.
struct Injection {
    Failure failure;
    bool always;
};

// The gate's state has its own lock: the gate runs before a call takes the
// library lock, and hooks are called with neither held. A call looks at two
// flags first and takes the lock only when there is a trace hook or an
// injected failure, so that a call with neither takes the library lock alone.
struct Gate {
    std::mutex mutex;
    // Shared so that a call can keep its own reference: a hook replaced or reset while it runs is
    // destroyed only after the last call using it lets go.
    std::shared_ptr<const qlib::TraceHook> trace_hook;
    std::shared_ptr<const qlib::CreateHook> create_hook;
    std::shared_ptr<const qlib::DeleteHook> delete_hook;
    std::shared_ptr<const qlib::CompletionHook> completion_hook;
    // std::less<> lets find take a string_view without building a string for each call.
    std::map<std::string, Injection, std::less<>> injections;
    std::atomic<bool> tracing{false};
    std::atomic<bool> injecting{false}; // injections is not empty
    std::atomic<bool> completions_hooked{false};
};

Gate& gate() {
    static Gate* g = new Gate; // never destroyed: calls at process exit still find it
    return *g;
}

// A local static, so that it exists by the first registration, whatever order static objects are
// constructed in. It holds views, so a registered name must outlive it. It has no lock of its own.
std::set<std::string_view>& function_registry() {
    static std::set<std::string_view> names;
    return names;
}

bool inject(std::string_view function, int32_t code, std::optional<std::string> detail,
            bool always) {
    // An unregistered name is refused, so that a misspelt function is reported to the caller
    // instead of being stored and not matched.
    if (!is_library_function(function))
        return false;
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    // A function has one injection at most: a later one replaces the earlier, so fail_next after
    // fail_always leaves a single failure.
    g.injections.insert_or_assign(std::string(function),
                                  Injection{Failure{code, std::move(detail)}, always});
    g.injecting = true;
    return true;
}

} // namespace

ChannelTypeRegistration::ChannelTypeRegistration(const ChannelTypeInfo& type) {
    std::vector<ChannelType>& types = type_registry();
    types.insert(std::upper_bound(types.begin(), types.end(), &type,
                                  [](ChannelType a, ChannelType b) {
                                      return a->channel_class < b->channel_class;
                                  }),
                 &type);
}

const std::vector<ChannelType>& channel_types() {
    return type_registry();
}

ChannelType channel_type_named(std::string_view prefix) {
    for (ChannelType type : channel_types())
        if (prefix == type->name)
            return type;
    return nullptr;
}

ChannelType channel_type_of_function(std::string_view function) {
    return channel_type_named(function.substr(0, function.find('_')));
}

LibraryFunction::LibraryFunction(std::string_view name) {
    function_registry().insert(name);
}

// The result points into the type's own event list and is NULL when the name is not there.
const EventRow* find_event(const ChannelTypeInfo& type, std::string_view event) {
    for (const EventRow& row : type.events)
        if (row.event == event)
            return &row;
    return nullptr;
}

bool is_library_function(std::string_view function) {
    return function_registry().count(function) != 0;
}

// Stamps the error with the current epoch. Without the stamp it would read as cleared. An absent
// detail is stored as empty text.
void set_last_error(const Failure& failure) {
    last_error.epoch = error_epoch.load();
    last_error.code = failure.code;
    last_error.detail = failure.detail.value_or(std::string());
}

// Hands the code back, so that a call can record and return in one statement.
QuorbitReturnCode fail(int32_t code, std::string detail) {
    set_last_error(Failure{code, std::move(detail)});
    return code;
}

// Finding a one-time failure also removes it, so ask once per call: a second ask would find
// nothing.
std::optional<Failure> take_injected_failure(std::string_view function) {
    Gate& g = gate();
    if (!g.injecting)
        return std::nullopt;
    std::lock_guard lock(g.mutex);
    // Looked up again under the lock, because another thread may have taken the failure since the
    // flag was read.
    auto it = g.injections.find(function);
    if (it == g.injections.end())
        return std::nullopt;
    // Copied before the erase below, which destroys the entry.
    Failure failure = it->second.failure;
    if (!it->second.always)
        g.injections.erase(it);
    // Kept in step with the map, so that calls skip the lock again once the last injection is
    // gone.
    g.injecting = !g.injections.empty();
    return failure;
}

QuorbitReturnCode apply_injected_failure(std::string_view function) {
    std::optional<Failure> failure = take_injected_failure(function);
    // An injection with QUORBIT_OK is used up like another but lets the call go on, and leaves the
    // last error alone.
    if (!failure || failure->code == QUORBIT_OK)
        return QUORBIT_OK;
    set_last_error(*failure);
    return failure->code;
}

bool tracing() {
    return gate().tracing;
}

void trace(std::string_view function, std::vector<TraceArg> args) {
    std::shared_ptr<const qlib::TraceHook> hook;
    {
        Gate& g = gate();
        std::lock_guard lock(g.mutex);
        hook = g.trace_hook;
    }
    // The hook may have been removed since the caller looked at tracing(), so it is tested again.
    if (hook)
        (*hook)(function, args);
}

namespace {

// Runs the hook the gate holds in member, outside the gate's lock.
template <class Hook, class... Args>
void run_hook(std::shared_ptr<const Hook> Gate::*member, Args... args) {
    // Copied under the lock and called after the block ends, so a hook may itself call
    // set_create_hook or fail_next without deadlock.
    std::shared_ptr<const Hook> hook;
    {
        Gate& g = gate();
        std::lock_guard lock(g.mutex);
        hook = g.*member;
    }
    if (hook)
        (*hook)(args...);
}

} // namespace

void run_create_hook(QuorbitHandle h) {
    run_hook(&Gate::create_hook, h);
}

void run_delete_hook(QuorbitHandle h) {
    run_hook(&Gate::delete_hook, h);
}

void run_completion_hook(QuorbitHandle h, int32_t code) {
    Gate& g = gate();
    // Spares each completion the lock when no hook is set.
    if (!g.completions_hooked)
        return;
    run_hook(&Gate::completion_hook, h, code);
}

void reset_gate() {
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    g.trace_hook.reset();
    g.create_hook.reset();
    g.delete_hook.reset();
    g.completion_hook.reset();
    g.completions_hooked = false;
    g.injections.clear();
    g.tracing = false;
    g.injecting = false;
    // Outdates the last error of each thread without touching its thread_local storage, which this
    // thread cannot reach.
    ++error_epoch;
}

// 5000000.0 gives "5000000" and 0.25 gives "0.25". 1e15 is past the limit and gives "1e+15"; NaN
// and infinity also take the second way, and negative zero comes out as "0".
std::string number_text(double v) {
    char text[64];
    // Whole numbers as integers (5000000, not 5e+06), others shortest.
    const bool whole = v == std::trunc(v) && std::fabs(v) < 1e15;
    // The limit on whole numbers keeps the cast within int64_t, where a larger double would be
    // undefined.
    const auto result = whole ? std::to_chars(text, text + sizeof text, static_cast<int64_t>(v))
                              : std::to_chars(text, text + sizeof text, v);
    // to_chars writes no terminator, so the end comes from result.ptr.
    return std::string(text, result.ptr);
}

} // namespace qlib

extern "C" {

QLIB_FUNCTION(Quorbit_getLibraryVersion)(const char** version) {
    if (auto rc = qlib::enter(__func__))
        return rc;
    if (!version)
        return qlib::fail(QUORBIT_EINVALID, "the address for the version text is NULL");
    *version = "quorbitlib 2.4.1 (simulated rig)";
    return QUORBIT_OK;
}

QLIB_FUNCTION(Quorbit_getLastError)
(int32_t* code, const char** text, char* buffer, size_t* length) {
    // An injected failure of this very call is recorded, so it replaces the error the caller was
    // asking about.
    if (auto rc = qlib::apply_injected_failure(__func__))
        return rc;
    // Its own refusals leave the last error as it was, so that the caller can
    // ask again, rightly, and still get the error it is after.
    if (!code || !text || !length)
        return QUORBIT_EINVALID;
    const qlib::LastError& e = qlib::last_error;
    // An error recorded before the last reset has an older epoch and reads as no error.
    const bool has_error = e.epoch == qlib::error_epoch.load();
    *code = has_error ? e.code : QUORBIT_OK;
    *text = has_error ? qlib::code_text(e.code) : "";
    // Counts the terminator: the detail "abc" needs 4. Without a detail it is 0, not 1.
    const size_t needed = has_error && !e.detail.empty() ? e.detail.size() + 1 : 0;
    // With a NULL buffer the call only tells the size, so a caller can ask first, allocate and
    // call again.
    if (!buffer) {
        *length = needed;
        return QUORBIT_OK;
    }
    // The code and text are already written by now, so a buffer that is too small still leaves
    // them usable, along with the size to try next.
    if (*length < needed) {
        *length = needed;
        return QUORBIT_ENOSPACE;
    }
    // When there is no detail a non-empty buffer is still made an empty string, so that the caller
    // does not read old bytes.
    if (needed)
        std::memcpy(buffer, e.detail.c_str(), needed);
    else if (*length > 0)
        buffer[0] = '\0';
    *length = needed;
    return QUORBIT_OK;
}

} // extern "C"

namespace qlib {

// An empty function removes the hook. The flag changes under the same lock as the pointer, so that
// the two agree when the lock is released.
void set_trace_hook(TraceHook hook) {
    qlib::Gate& g = qlib::gate();
    std::lock_guard lock(g.mutex);
    g.trace_hook = hook ? std::make_shared<const TraceHook>(std::move(hook)) : nullptr;
    g.tracing = g.trace_hook != nullptr;
}

void set_create_hook(CreateHook hook) {
    qlib::Gate& g = qlib::gate();
    std::lock_guard lock(g.mutex);
    g.create_hook = hook ? std::make_shared<const CreateHook>(std::move(hook)) : nullptr;
}

void set_delete_hook(DeleteHook hook) {
    qlib::Gate& g = qlib::gate();
    std::lock_guard lock(g.mutex);
    g.delete_hook = hook ? std::make_shared<const DeleteHook>(std::move(hook)) : nullptr;
}

void set_completion_hook(CompletionHook hook) {
    qlib::Gate& g = qlib::gate();
    std::lock_guard lock(g.mutex);
    g.completion_hook = hook ? std::make_shared<const CompletionHook>(std::move(hook)) : nullptr;
    // run_completion_hook reads this flag first: a hook stored without it would not be called.
    g.completions_hooked = g.completion_hook != nullptr;
}

// Fails one call of the function. False means that the name is not registered and nothing was
// stored.
bool fail_next(std::string_view function, int32_t code, std::optional<std::string> detail) {
    return qlib::inject(function, code, std::move(detail), false);
}

// Stays in force until it is replaced, cleared with clear_failures or reset.
bool fail_always(std::string_view function, int32_t code, std::optional<std::string> detail) {
    return qlib::inject(function, code, std::move(detail), true);
}

void clear_failures() {
    qlib::Gate& g = qlib::gate();
    std::lock_guard lock(g.mutex);
    g.injections.clear();
    g.injecting = false;
}

// Sorted, since the registry is an ordered set. These are the names that fail_next and fail_always
// accept.
std::vector<std::string> library_functions() {
    const std::set<std::string_view>& names = qlib::function_registry();
    return {names.begin(), names.end()};
}

} // namespace qlib

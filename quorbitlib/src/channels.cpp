// Channel handles: create and delete, open and close, matching handles with
// device channels, the checks of channel calls, and the callbacks and
// completions the library delivers for a handle.
#include <algorithm>
#include <new>

#include "common_table.h"

namespace qlib {
namespace {

// The handle holds the device channel from now on; its attach is due now
// when the device is present (a close or detach before it runs cancels it),
// else when the device comes.
void take_device(QuorbitChannel& h, Device& d) {
    d.taken_by = &h;
    h.device = &d;
    // This pointer outlives the claim: release_device clears device but not last_device, so
    // control_device can still find the device after a close.
    h.last_device = &d;
    if (d.present)
        schedule_attach(h);
}

// Drops the handle's claim on its device: a delivered attach turns into a
// detach, a pending one is cancelled.
void leave_device(QuorbitChannel& h) {
    // The flag drops here, before the detach handler runs, so calls that need a device are refused
    // from now on. The claim itself stays: device and taken_by are untouched, and a caller that
    // gives the device up must call release_device as well.
    if (h.attached) {
        h.attached = false;
        schedule_detach(h);
    } else if (h.attach_pending) {
        cancel(h.attach_item);
        h.attach_pending = false;
    }
}

} // namespace

// The caller's *ch is written only on success, as the last step, so a refused call leaves it as it
// was.
QuorbitReturnCode create_channel(std::string_view function, ChannelType type, QuorbitHandle* ch) {
    if (auto rc = enter(function))
        return rc;
    if (!ch)
        return fail(QUORBIT_EINVALID, "the address for the new handle is NULL");
    auto* h = new (std::nothrow) QuorbitChannel(type);
    if (!h)
        return fail(QUORBIT_ENOMEMORY, "no memory for a new channel handle");
    {
        // The lock covers only the insertion and is released before the create hook runs.
        std::lock_guard lock(library_mutex());
        rig().handles.insert(h);
    }
    run_create_hook(h);
    *ch = h;
    return QUORBIT_OK;
}

// The delete hook runs for any non-NULL *ch, even when enter refused the call or the handle later
// proves not to be live. Only a successful delete sets *ch to NULL.
QuorbitReturnCode delete_channel(std::string_view function, QuorbitHandle* ch) {
    const QuorbitReturnCode entered = enter(function, ch ? *ch : nullptr);
    if (ch && *ch)
        run_delete_hook(*ch);
    if (entered)
        return entered;
    if (!ch)
        return fail(QUORBIT_EINVALID, "the address of the handle is NULL");
    ChannelAccess a = access(function, *ch, Needs::handle);
    if (a.code)
        return a.code;
    QuorbitChannel* h = a.handle;
    // The handle leaves the set first, because release_device ends in match_waiting, which walks
    // that set and must not give the freed device back to a handle being deleted.
    rig().handles.erase(h);
    cancel_all(h);
    h->attached = false;
    h->attach_pending = false;
    h->open = false;
    if (h->device)
        release_device(*h);
    // Scheduled callbacks hold a raw pointer to the handle, so it may not be freed under one that
    // still runs. A true result leaves the freeing to free_after_callback; otherwise the object
    // goes here.
    if (wait_while_running_elsewhere(a.lock, h))
        h->free_after_callback = true;
    else
        delete h;
    *ch = nullptr;
    return QUORBIT_OK;
}

namespace {

// The member pointer selects which of the handle's handlers to replace, so attach, detach and
// error share this code. Function and context are replaced together, and a NULL fn drops its
// context too.
template <typename Fn>
QuorbitReturnCode set_handler(std::string_view function, QuorbitHandle ch,
                              Handler<Fn> QuorbitChannel::*slot, Fn fn, void* ctx) {
    ChannelAccess a = begin(function, ch, Needs::handle);
    if (a.code)
        return a.code;
    a.handle->*slot = Handler<Fn>{fn, fn ? ctx : nullptr};
    return QUORBIT_OK;
}

// The checks run from the handle to the state, and the first that fails decides the code: NULL,
// not live, wrong type, NULL result address, not attached. The lock taken here travels back in the
// result, on refusals too, so the caller holds library_mutex for as long as it keeps the
// ChannelAccess.
ChannelAccess check_channel(const Call& call, QuorbitHandle ch, const void* out, bool has_out,
                            Needs needs) {
    ChannelAccess a;
    a.lock = std::unique_lock(library_mutex());
    if (!ch) {
        a.code = fail(QUORBIT_EINVALID, "the channel handle is NULL");
        return a;
    }
    // Liveness is settled before anything is read through the pointer, since a stale handle may
    // point to freed memory.
    QuorbitChannel* h = live_handle(ch);
    if (!h) {
        a.code = fail(QUORBIT_EINVALID, "the handle is not a live channel handle");
        return a;
    }
    if (call.prefix != common_prefix && call.prefix != h->type->name) {
        a.code = fail(QUORBIT_EWRONGDEVICE, std::string(call.function) + " takes a " +
                                                std::string(call.prefix) + " handle, not a " +
                                                h->type->name + " handle");
        return a;
    }
    if (has_out && !out) {
        a.code = fail(QUORBIT_EINVALID, "the address for the result is NULL");
        return a;
    }
    if (needs == Needs::device && !h->attached) {
        a.code = fail(QUORBIT_ENOTATTACHED,
                      "channel is not attached to a device: open it and wait for the attach");
        return a;
    }
    a.handle = h;
    // A caller that asked only for a handle can get a NULL device here, even when the handle has
    // claimed one whose attach is still pending.
    a.device = h->attached ? h->device : nullptr;
    return a;
}

} // namespace

ChannelAccess access(const Call& call, QuorbitHandle ch, Needs needs) {
    return check_channel(call, ch, nullptr, false, needs);
}

// Passing true for has_out makes a NULL address an error; the overloads without an address pass
// false, so their nullptr is not mistaken for one.
ChannelAccess access(const Call& call, QuorbitHandle ch, const void* out, Needs needs) {
    return check_channel(call, ch, out, true, needs);
}

ChannelAccess access(std::string_view function, QuorbitHandle ch, Needs needs) {
    return check_channel(call_named(function), ch, nullptr, false, needs);
}

ChannelAccess access(std::string_view function, QuorbitHandle ch, const void* out, Needs needs) {
    return check_channel(call_named(function), ch, out, true, needs);
}

// A wanted number of -1 fits any device: serial -1, hub port 2, channel 0 takes channel 0 of port
// 2 whatever the serial number. The hub port flag has no such wildcard and must agree both ways,
// while is_local and is_remote restrict only when set.
bool addressing_matches(const QuorbitChannel& h, const Device& d) {
    if (h.type != d.type)
        return false;
    using enum QuorbitProperty;
    auto integer = [&](QuorbitProperty property) { return d.value(property).i; };
    auto agrees = [&](int32_t wanted, QuorbitProperty property) {
        return wanted == -1 || wanted == integer(property);
    };
    const Addressing& want = h.addressing;
    return agrees(want.serial_number, DeviceSerialNumber) && agrees(want.hub_port, HubPort) &&
           agrees(want.channel, Channel) &&
           (want.is_hub_port_device != 0) == (integer(IsHubPortDevice) != 0) &&
           (!want.is_local || integer(IsLocal)) && (!want.is_remote || integer(IsRemote)) &&
           (want.server_name.empty() || want.server_name == d.value(ServerName).text);
}

// Presence is not checked, so an open handle can claim an absent device and attach once it comes.
// Call with library_mutex held.
void match_waiting() {
    std::vector<QuorbitChannel*> waiting;
    for (QuorbitChannel* h : rig().handles)
        if (h->open && !h->device)
            waiting.push_back(h);
    // The earliest opened handle chooses first and takes the first free match in the rig's order.
    // With open orders 3 and 5 and one device fitting both, 3 gets it and 5 keeps waiting.
    std::sort(waiting.begin(), waiting.end(), [](const QuorbitChannel* a, const QuorbitChannel* b) {
        return a->open_order < b->open_order;
    });
    for (QuorbitChannel* h : waiting)
        for (Device& d : rig().devices)
            if (!d.taken_by && addressing_matches(*h, d)) {
                take_device(*h, d);
                break;
            }
}

// Needs a claimed device. The type's release runs while h.device is still set. An open handle
// could win the same device straight back in match_waiting, so callers clear open beforehand.
void release_device(QuorbitChannel& h) {
    if (h.type->release)
        h.type->release(h);
    h.device->taken_by = nullptr;
    h.device = nullptr;
    match_waiting();
}

// Prefers the device held now, then the last one held, then the first whose addressing fits, taken
// or not; NULL when none does.
Device* control_device(QuorbitChannel& h) {
    if (h.device)
        return h.device;
    if (h.last_device)
        return h.last_device;
    for (Device& d : rig().devices)
        if (addressing_matches(h, d))
            return &d;
    return nullptr;
}

// The handle keeps its claim, so the same handle attaches again when the device returns. If the
// attach was still pending, it is cancelled and neither handler is called.
void detach_device(Device& d) {
    d.present = false;
    if (QuorbitChannel* h = d.taken_by) {
        leave_device(*h);
        if (h->type->release)
            h->type->release(*h);
    }
}

void attach_device(Device& d) {
    d.present = true;
    // A device that is already attached or about to be gets no second attach event.
    if (QuorbitChannel* h = d.taken_by; h && !h->attached && !h->attach_pending)
        schedule_attach(*h);
}

void schedule_attach(QuorbitChannel& h) {
    h.attach_pending = true;
    h.attach_item = schedule(&h, 0, [ch = &h] {
        Handler<Quorbit_OnAttachCallback> handler;
        {
            std::lock_guard lock(library_mutex());
            // The attach may have been withdrawn while this callback waited for the lock; the
            // flag, not the cancel alone, decides.
            if (!ch->attach_pending)
                return;
            ch->attach_pending = false;
            ch->attached = true;
            handler = ch->on_attach;
        }
        // The handler was copied under the lock and is called after its release, so library calls
        // made from it can take library_mutex themselves. The other deliveries below follow the
        // same pattern.
        if (handler.fn)
            handler.fn(ch, handler.ctx);
    });
}

// Nothing is rechecked on delivery, as leave_device has already cleared attached.
void schedule_detach(QuorbitChannel& h) {
    schedule(&h, 0, [ch = &h] {
        Handler<Quorbit_OnDetachCallback> handler;
        {
            std::lock_guard lock(library_mutex());
            handler = ch->on_detach;
        }
        if (handler.fn)
            handler.fn(ch, handler.ctx);
    });
}

// The callback owns the text, so the pointer given to the handler is good only during that call.
void schedule_error(QuorbitChannel& h, int32_t code, std::string description) {
    schedule(&h, 0, [ch = &h, code, description = std::move(description)] {
        Handler<Quorbit_OnErrorCallback> handler;
        {
            std::lock_guard lock(library_mutex());
            handler = ch->on_error;
        }
        if (handler.fn)
            handler.fn(ch, handler.ctx, code, description.c_str());
    });
}

void schedule_value_event(QuorbitChannel& h, std::string event, double value) {
    schedule(&h, 0, [ch = &h, event = std::move(event), value] {
        Handler<Quorbit_OnValueCallback> handler;
        {
            std::lock_guard lock(library_mutex());
            // The lookup happens on delivery, so an event already queued goes to the handler
            // installed by then, or to none if it was removed.
            auto it = ch->on_value.find(event);
            if (it != ch->on_value.end())
                handler = it->second;
        }
        if (handler.fn)
            handler.fn(ch, handler.ctx, value);
    });
}

void schedule_completion(QuorbitChannel& h, double delay_ms, Quorbit_AsyncCallback fn, void* ctx,
                         std::optional<Failure> failure) {
    if (!fn)
        return;
    schedule(&h, delay_ms, [ch = &h, fn, ctx, failure = std::move(failure)] {
        // The last error is set on the thread that runs the completion, before fn, so that fn can
        // read the detail there.
        if (failure)
            set_last_error(*failure);
        const QuorbitReturnCode code = failure ? failure->code : QUORBIT_OK;
        fn(ch, ctx, code);
        run_completion_hook(ch, code);
    });
}

QuorbitReturnCode set_value_handler(const Call& call, QuorbitHandle ch, std::string_view event,
                                    Quorbit_OnValueCallback fn, void* ctx) {
    ChannelAccess a = begin(call, ch, Needs::handle);
    if (a.code)
        return a.code;
    const ChannelTypeInfo& type = channel_type_info(a.handle->type);
    // An event name the channel's type lacks is refused, even when fn is NULL and there would be
    // nothing to remove.
    if (!find_event(type, event))
        return fail(QUORBIT_EUNSUPPORTED,
                    std::string(type.name) + " channel has no event " + std::string(event));
    if (fn)
        a.handle->on_value.insert_or_assign(std::string(event),
                                            Handler<Quorbit_OnValueCallback>{fn, ctx});
    else
        a.handle->on_value.erase(std::string(event));
    return QUORBIT_OK;
}

} // namespace qlib

extern "C" {

QLIB_FUNCTION(Quorbit_open)(QuorbitHandle ch) {
    qlib::ChannelAccess a = qlib::begin(Quorbit_open_call, ch, qlib::Needs::handle);
    if (a.code)
        return a.code;
    // Opening again succeeds without a new open_order, so the handle keeps its place among those
    // waiting.
    if (a.handle->open)
        return QUORBIT_OK;
    a.handle->open = true;
    a.handle->open_order = ++qlib::rig().opens;
    // With no matching device free the call still succeeds; the handle waits, and a later
    // match_waiting can serve it.
    qlib::match_waiting();
    return QUORBIT_OK;
}

QLIB_FUNCTION(Quorbit_close)(QuorbitHandle ch) {
    qlib::ChannelAccess a = qlib::begin(Quorbit_close_call, ch, qlib::Needs::handle);
    if (a.code)
        return a.code;
    QuorbitChannel& h = *a.handle;
    if (!h.open)
        return QUORBIT_OK;
    // Must come before release_device, whose match_waiting would otherwise see an open handle
    // without a device and claim one for it again.
    h.open = false;
    if (h.device) {
        qlib::leave_device(h);
        qlib::release_device(h);
    }
    return QUORBIT_OK;
}

QLIB_FUNCTION(Quorbit_setOnAttachHandler)
(QuorbitHandle ch, Quorbit_OnAttachCallback fn, void* ctx) {
    // No device is needed, so handlers can be installed before Quorbit_open and miss no attach.
    return qlib::set_handler(__func__, ch, &QuorbitChannel::on_attach, fn, ctx);
}
QLIB_FUNCTION(Quorbit_setOnDetachHandler)
(QuorbitHandle ch, Quorbit_OnDetachCallback fn, void* ctx) {
    return qlib::set_handler(__func__, ch, &QuorbitChannel::on_detach, fn, ctx);
}
QLIB_FUNCTION(Quorbit_setOnErrorHandler)(QuorbitHandle ch, Quorbit_OnErrorCallback fn, void* ctx) {
    return qlib::set_handler(__func__, ch, &QuorbitChannel::on_error, fn, ctx);
}

} // extern "C"

// The data adapter's transfer messages with fuzzed atoms: "sendPacket",
// "sendPacketAsync", "sendPacketWaitResponse", "i2cSendReceive" and
// "i2cComplexTransaction". Each line is a message, or one of the rig's
// controls that shape what a read returns: "respond BYTE...", "max N" (the
// maximum receive length), "overreport N" (a library that claims more than
// it placed), "ranges 0|1", or "sysmem N" to refuse a host memory request.
// After every message, once what it started has finished and the host has
// run its queue, nothing may be left allocated.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devobj.h"
#include "fuzz_host.h"
#include "host_control.h"
#include "quorbitsim.h"

namespace {

bool is_transfer_message(std::string_view s) {
    return s == "sendPacket" || s == "sendPacketAsync" || s == "sendPacketWaitResponse" ||
           s == "i2cSendReceive" || s == "i2cComplexTransaction";
}

long number(const std::vector<t_atom>& atoms, std::size_t i) {
    return i < atoms.size() ? static_cast<long>(atom_getlong(&atoms[i])) : 0;
}

// A control of the rig; false when the line is none.
bool control(QuorbitHandle h, const std::string_view word, const std::vector<t_atom>& atoms) {
    if (word == "respond") {
        std::vector<uint8_t> bytes;
        for (std::size_t i = 1; i < atoms.size() && i <= 600; i++)
            bytes.push_back(static_cast<uint8_t>(atom_getlong(&atoms[i])));
        qlib::respond(h, std::move(bytes));
    } else if (word == "max") {
        qlib::Input v;
        v.integer = number(atoms, 1) & 0xffff;
        qlib::set_property(h, "MaxReceivePacketLength", v);
    } else if (word == "overreport") {
        qlib::over_report(h, static_cast<std::size_t>(number(atoms, 1) & 0xffff));
    } else if (word == "ranges") {
        qlib::set_ranges(number(atoms, 1) != 0);
    } else {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static t_object* const obj = qtest::new_settled_object("QuorbitDataAdapter", "d");
    const QuorbitHandle h = reinterpret_cast<t_devobj*>(obj)->handle;
    const std::vector<std::string_view> lines = qtest::lines_of(data, size);
    for (std::size_t i = 0; i < lines.size() && i < 16; i++) {
        const std::optional<qtest::Message> m = qtest::message_of(lines[i]);
        if (!m || control(h, m->selector, m->atoms) || !is_transfer_message(m->selector))
            continue;
        qtest::send(obj, *m);
        // What the message started finishes: an asynchronous send completes
        // after its transfer time, and its report (with a refusal's detail)
        // is released once the host has delivered it.
        qlib::advance(1000);
        qhost::run_queue();
        qtest::check_nothing_left();
    }
    // The next input starts from the rig's usual answers.
    qlib::respond(h, {});
    qlib::over_report(h, 0);
    qlib::set_ranges(true);
    qlib::Input v;
    v.integer = 512;
    qlib::set_property(h, "MaxReceivePacketLength", v);
    qhost::sysmem_fail_at(0);
    return 0;
}

// The rig object's messages (quorbitsim_rig.h): what a script's sim lines do
// to the rig, asked by index in the rig's order, with every fault of the
// atoms answered here, so that the plug-in only hands its messages on.
#include <cmath>

#include "atom_text.h"
#include "quorbitsim_rig.h"
#include "sim_core.h"

namespace qlib {
namespace {

// A message being carried out: its atoms and its reply.
struct RigCall {
    // The first word of usage; functions that serve two messages tell them apart by it.
    std::string_view selector;
    std::string_view usage;
    std::span<const QuorbitSimAtom> atoms;
    // This is a reference, and the atoms are a view of the caller's array, so a RigCall must not
    // outlive the QuorbitSim_rigMessage call that built it.
    const QuorbitSimRigReply& reply;

    // Posts the refusal, naming the message; returns false.
    bool refuse(const std::string& why) const {
        // The text is gone once refuse returns, so post must copy whatever it wants to keep.
        const std::string text = std::string(selector) + ": " + why;
        reply.post(reply.ctx, text.c_str());
        return false;
    }
    // Posts the control's explanation, if any; true when there is none.
    bool done(const std::string& why) const { return why.empty() || refuse(why); }
    // The atoms live only until the call is over, so the receiver may not keep the pointer.
    void output(const char* out, std::initializer_list<QuorbitSimAtom> argv) const {
        reply.output(reply.ctx, out, static_cast<long>(argv.size()), std::data(argv));
    }
};

QuorbitSimAtom long_atom(int64_t v) {
    return {QUORBITSIM_LONG, v, 0, nullptr};
}
QuorbitSimAtom float_atom(double v) {
    return {QUORBITSIM_FLOAT, 0, v, nullptr};
}
// The atom borrows the text, so the string must stay alive until the atom has been sent.
QuorbitSimAtom symbol_atom(const char* s) {
    return {QUORBITSIM_SYMBOL, 0, 0, s};
}

// A kind other than long or float is printed as a symbol, with a null pointer treated as an empty
// one.
std::string atom_text(const QuorbitSimAtom& a) {
    switch (a.kind) {
    case QUORBITSIM_LONG:
        return std::to_string(a.l);
    case QUORBITSIM_FLOAT:
        return qtext::format_float(a.f);
    case QUORBITSIM_SYMBOL:
        break;
    }
    return qtext::format_symbol(a.s ? a.s : "");
}

// The atoms from first on, each as the host prints it, joined by spaces.
std::string joined(const RigCall& c, size_t first) {
    // The result is empty when there are no atoms from first on, which is how an error message
    // without a description gets an empty one.
    std::string text;
    for (size_t i = first; i < c.atoms.size(); ++i) {
        if (i > first)
            text += ' ';
        text += atom_text(c.atoms[i]);
    }
    return text;
}

// A whole number: a long, or a float without a fraction.
std::optional<int64_t> whole(const QuorbitSimAtom& a) {
    if (a.kind == QUORBITSIM_LONG)
        return a.l;
    // The limit keeps the cast within int64_t, whose maximum is about 9.22e18; converting a larger
    // float would be undefined. So 3.0 gives 3, while 3.5, infinity and NaN give none.
    if (a.kind == QUORBITSIM_FLOAT && std::isfinite(a.f) && a.f == std::trunc(a.f) &&
        std::fabs(a.f) < 9.2e18)
        return static_cast<int64_t>(a.f);
    return std::nullopt;
}

// A symbol gives none, even one spelled like a number.
std::optional<double> number(const QuorbitSimAtom& a) {
    if (a.kind == QUORBITSIM_LONG)
        return static_cast<double>(a.l);
    if (a.kind == QUORBITSIM_FLOAT)
        return a.f;
    return std::nullopt;
}

// This relies on the rig having at least one channel, since n - 1 would wrap at zero. A rig file
// must list 1 to 64 channels and the default rig has three, giving 0 to 2.
std::string channel_range() {
    const size_t n = rig_channels().size();
    return "0 to " + std::to_string(n - 1);
}

// Exactly count atoms, or at least count when more may follow; the names of
// the missing ones are the usage's words after the selector.
bool takes(const RigCall& c, size_t count, bool more = false) {
    if (c.atoms.size() < count) {
        // One usage word is dropped for the selector and one for each atom given, so the next word
        // names the missing atom. With usage "event INDEX EVENT VALUE" and one atom, EVENT VALUE
        // is left and EVENT is reported. This needs count to be no more than the words after the
        // selector.
        std::string_view rest = c.usage.substr(c.usage.find(' ') + 1);
        for (size_t i = 0; i < c.atoms.size(); ++i)
            rest = rest.substr(rest.find(' ') + 1);
        const std::string missing(rest.substr(0, rest.find(' ')));
        return c.refuse(missing + " missing (" + std::string(c.usage) +
                        (missing == "INDEX" ? ", INDEX a channel of the rig, " + channel_range()
                                            : std::string()) +
                        ")");
    }
    if (c.atoms.size() > count && !more)
        return c.refuse(count == 0 ? "takes no arguments"
                                   : "too many arguments (" + std::string(c.usage) + ")");
    return true;
}

// The channel INDEX the atom names, refusing anything else.
std::optional<size_t> channel_index(const RigCall& c, size_t i) {
    // The caller must have checked that atom i exists, normally through takes().
    const std::optional<int64_t> index = whole(c.atoms[i]);
    if (!index) {
        c.refuse("INDEX must be a channel index, " + channel_range() + ", not " +
                 atom_text(c.atoms[i]));
        return std::nullopt;
    }
    // The sign is tested first, so that the cast needed to compare with an unsigned size applies
    // to non-negative values only. In the default rig both -1 and 3 are refused here.
    if (*index < 0 || static_cast<uint64_t>(*index) >= rig_channels().size()) {
        c.refuse("the rig has no channel " + std::to_string(*index) +
                 " (its channels: " + channel_range() + ")");
        return std::nullopt;
    }
    return static_cast<size_t>(*index);
}

// A message whose first atom is a channel INDEX: its count of atoms checked
// as takes() checks them, then the index.
std::optional<size_t> indexed(const RigCall& c, size_t count, bool more = false) {
    // The count is checked first because channel_index reads atom 0 without a check of its own;
    // count must therefore be at least 1.
    if (!takes(c, count, more))
        return std::nullopt;
    return channel_index(c, 0);
}

// A result code: a whole number in the range of a 32-bit code, signed or not.
std::optional<int32_t> code_of(const RigCall& c, size_t i) {
    const std::optional<int64_t> code = whole(c.atoms[i]);
    // Accepts -2147483648 to 4294967295, so a code may be written either way. The low 32 bits are
    // then read as signed: 4294967295 becomes -1, and -2 stays -2.
    if (!code || *code < INT32_MIN || *code > UINT32_MAX) {
        c.refuse("CODE must be an integer, not " + atom_text(c.atoms[i]));
        return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(*code & 0xffffffff));
}

// A name the atom gives (the symbol's text); refused when it is a number.
const char* name_of(const RigCall& c, size_t i, std::string_view what) {
    // The returned pointer is the caller's own atom text, not a copy. A null symbol is refused
    // like a number.
    if (c.atoms[i].kind != QUORBITSIM_SYMBOL || !c.atoms[i].s) {
        c.refuse(std::string(what) + " must be a name, not " + atom_text(c.atoms[i]));
        return nullptr;
    }
    return c.atoms[i].s;
}

// A message whose first atoms are a channel INDEX and a name: both checked
// as indexed() and name_of() check them.
struct IndexedName {
    size_t index;
    const char* name;
};
// The checks run in the order count, index, name and stop at the first failure, so one refusal is
// posted per message. The count covers the index and the name too and must be at least 2.
std::optional<IndexedName> indexed_name(const RigCall& c, size_t count, std::string_view what) {
    const std::optional<size_t> index = indexed(c, count);
    if (!index)
        return std::nullopt;
    const char* name = name_of(c, 1, what);
    if (!name)
        return std::nullopt;
    return IndexedName{*index, name};
}

// The explanation, with the name nearest to the one given when there is one
// near enough, else every name.
std::string with_names(const std::string& why, std::string_view given,
                       const std::vector<std::string>& names, std::string_view kind) {
    if (std::optional<std::string> near = closest_name(given, names))
        return why + " (did you mean " + *near + "?)";
    std::string all;
    for (const std::string& name : names) {
        all += ' ';
        all += name;
    }
    return why + " (" + std::string(kind) + ":" + all + ")";
}

bool run_rig(const RigCall& c) {
    if (!takes(c, 0))
        return false;
    // One list serves the whole loop and stays alive during it, since the symbol atoms point into
    // its class names.
    const std::vector<RigChannelInfo> channels = rig_channels();
    for (size_t i = 0; i < channels.size(); ++i) {
        const RigChannelInfo& ch = channels[i];
        c.output("channel", {long_atom(static_cast<int64_t>(i)), symbol_atom(ch.class_name.c_str()),
                             long_atom(ch.serial_number), long_atom(ch.hub_port),
                             long_atom(ch.channel), long_atom(ch.attached ? 1 : 0)});
    }
    return true;
}

bool run_status(const RigCall& c) {
    if (!takes(c, 0))
        return false;
    const RigStatus s = rig_status();
    // A path with a reason means that the file was named but not used. The reason is posted first,
    // and the rig is then reported as default, because a failed file leaves the default channels
    // in place.
    if (!s.reason.empty()) {
        const std::string text = "cannot use the rig file " + s.path + ": " + s.reason;
        c.reply.post(c.reply.ctx, text.c_str());
    }
    if (s.path.empty() || !s.reason.empty())
        c.output("rig", {symbol_atom("default")});
    else
        c.output("rig", {symbol_atom("file"), symbol_atom(s.path.c_str())});
    return true;
}

bool run_presence(const RigCall& c) {
    const std::optional<size_t> index = indexed(c, 1);
    // If the index was refused, that refusal has already been posted, so neither function is
    // called and false is returned.
    return index &&
           c.done(c.selector == "attach" ? attach_channel(*index) : detach_channel(*index));
}

bool run_plug(const RigCall& c) {
    if (!takes(c, 1))
        return false;
    // The number is kept in 64 bits and not limited to the range of a serial number; one too large
    // simply matches no channel and gets the refusal that lists the known serials.
    const std::optional<int64_t> serial = whole(c.atoms[0]);
    if (!serial)
        return c.refuse("SERIAL must be a serial number, not " + atom_text(c.atoms[0]));
    const std::vector<RigChannelInfo> channels = rig_channels();
    std::vector<size_t> matching;
    std::vector<int32_t> serials; // each once, in the rig's order
    for (size_t i = 0; i < channels.size(); ++i) {
        const int32_t other = channels[i].serial_number;
        if (other == *serial)
            matching.push_back(i);
        if (std::find(serials.begin(), serials.end(), other) == serials.end())
            serials.push_back(other);
    }
    if (matching.empty()) {
        std::string known;
        for (int32_t other : serials) {
            known += ' ';
            known += std::to_string(other);
        }
        return c.refuse("no channel has serial number " + std::to_string(*serial) +
                        " (the rig's serial numbers:" + known + ")");
    }
    // All channels with the serial number change together, in rig order. Their explanations are
    // dropped, unlike in run_presence, so the message succeeds once any channel matches.
    for (size_t i : matching)
        c.selector == "plug" ? attach_channel(i) : detach_channel(i);
    return true;
}

bool run_error(const RigCall& c) {
    // Every atom after the code belongs to the description, so "error 0 5 too hot" raises code 5
    // on channel 0 with the text too hot.
    const std::optional<size_t> index = indexed(c, 2, true);
    if (!index)
        return false;
    const std::optional<int32_t> code = code_of(c, 1);
    return code && c.done(raise_channel_error(*index, *code, joined(c, 2)));
}

bool run_event(const RigCall& c) {
    const std::optional<IndexedName> event = indexed_name(c, 3, "EVENT");
    if (!event)
        return false;
    // The value is checked before the event is fired; whether the channel has an event of that
    // name is answered by fire_channel_event through done().
    const std::optional<double> value = number(c.atoms[2]);
    if (!value)
        return c.refuse("VALUE must be a number, not " + atom_text(c.atoms[2]));
    return c.done(fire_channel_event(event->index, event->name, *value));
}

// A set or get refused for a property: with the closest property name.
bool property_done(const RigCall& c, size_t index, const char* property, const std::string& why,
                   bool settable_only) {
    if (why.empty())
        return true;
    // Suggestions come from names, which leaves out what cannot be set when settable_only is true.
    // The full list only decides whether the given name exists at all; if it does, the reason is
    // posted without a suggestion.
    const std::vector<std::string> names = channel_property_names(index, settable_only);
    const std::vector<std::string> all = channel_property_names(index, false);
    // A state named for set is a name, not a slip.
    if (std::find(all.begin(), all.end(), property) != all.end())
        return c.refuse(why);
    return c.refuse(with_names(why, property, names, "its properties"));
}

bool run_set(const RigCall& c) {
    const std::optional<IndexedName> target = indexed_name(c, 3, "PROPERTY");
    if (!target)
        return false;
    const auto [index, property] = *target;
    const QuorbitSimAtom& a = c.atoms[2];
    // The atom's kind is carried over unchanged: a float goes in as a real even when it is whole,
    // since whole() is not applied here.
    Input v;
    if (a.kind == QUORBITSIM_LONG)
        v.integer = a.l;
    else if (a.kind == QUORBITSIM_FLOAT)
        v.real = a.f;
    else
        v.symbol = a.s ? a.s : "";
    return property_done(c, index, property, set_channel_property(index, property, v), true);
}

bool run_get(const RigCall& c) {
    const std::optional<IndexedName> target = indexed_name(c, 2, "PROPERTY");
    if (!target)
        return false;
    const auto [index, property] = *target;
    Value v;
    if (!property_done(c, index, property, get_channel_property(index, property, &v), false))
        return false;
    // Text and enumeration values are both sent as their text, so an enumeration arrives by name.
    // The atom points into v, which must live until the output below.
    QuorbitSimAtom value = symbol_atom(v.text.c_str());
    if (v.kind == Value::Kind::integer)
        value = long_atom(v.i);
    else if (v.kind == Value::Kind::real)
        value = float_atom(v.real);
    c.output("value", {long_atom(static_cast<int64_t>(index)), symbol_atom(property), value});
    return true;
}

bool run_respond(const RigCall& c) {
    // Just the index is required, so a message without bytes passes an empty reply on to
    // respond_channel.
    const std::optional<size_t> index = indexed(c, 1, true);
    if (!index)
        return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < c.atoms.size(); ++i) {
        const std::optional<int64_t> byte = whole(c.atoms[i]);
        // All the bytes are checked before anything is sent, so one bad byte refuses the whole
        // reply, and the cast below cannot lose bits.
        if (!byte || *byte < 0 || *byte > 255)
            return c.refuse("each BYTE must be an integer from 0 to 255, not " +
                            atom_text(c.atoms[i]));
        bytes.push_back(static_cast<uint8_t>(*byte));
    }
    const std::vector<RigChannelInfo> channels = rig_channels();
    const std::string_view adapter = "QuorbitDataAdapter";
    // The class is checked here so that the refusal can list the channels that would accept the
    // message; in the default rig that is channel 2.
    if (channels[*index].class_name != adapter) {
        std::string adapters;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].class_name == adapter) {
                adapters += ' ';
                adapters += std::to_string(i);
            }
        return c.refuse("channel " + std::to_string(*index) + " is a " +
                        channels[*index].class_name + " channel; respond is for " +
                        std::string(adapter) +
                        " channels (in this rig:" + (adapters.empty() ? " none" : adapters) + ")");
    }
    return c.done(respond_channel(*index, std::move(bytes)));
}

bool run_fail(const RigCall& c) {
    if (!takes(c, 2, true))
        return false;
    const char* function = name_of(c, 0, "FUNCTION");
    if (!function)
        return false;
    const std::optional<int32_t> code = code_of(c, 1);
    if (!code)
        return false;
    // A detail that was not given stays none, which keeps it distinct from an empty text.
    std::optional<std::string> detail;
    if (c.atoms.size() > 2)
        detail = joined(c, 2);
    const bool known = c.selector == "fail" ? fail_next(function, *code, detail)
                                            : fail_always(function, *code, detail);
    // A false result from either call is taken to mean an unknown function name, and the refusal
    // then suggests the closest one or lists them all.
    return known || c.refuse(with_names("the library has no function " + std::string(function),
                                        function, library_functions(), "its functions"));
}

bool run_clear(const RigCall& c) {
    if (!takes(c, 0))
        return false;
    clear_failures();
    return true;
}

bool run_ranges(const RigCall& c) {
    if (!takes(c, 1))
        return false;
    const std::optional<double> on = number(c.atoms[0]);
    if (!on)
        return c.refuse("ON must be a number, 1 (or any but 0) for on or 0 for off, not " +
                        atom_text(c.atoms[0]));
    // Any number but 0 turns the ranges on, so 0.5 and -1 do as well; reset_rig also puts them
    // back on.
    set_ranges(*on != 0);
    return true;
}

struct RigMessageRow {
    // takes() reads this text to name missing atoms, so it needs single spaces and one word per
    // atom, in the order the atoms are sent.
    std::string_view usage; // its selector first
    bool (*run)(const RigCall& c);
};

// In the order of QUORBITSIM_RIG_MESSAGES.
constexpr RigMessageRow rig_messages[] = {
    {"rig", run_rig},
    {"status", run_status},
    {"attach INDEX", run_presence},
    {"detach INDEX", run_presence},
    {"plug SERIAL", run_plug},
    {"unplug SERIAL", run_plug},
    {"error INDEX CODE DESCRIPTION...", run_error},
    {"event INDEX EVENT VALUE", run_event},
    {"set INDEX PROPERTY VALUE", run_set},
    {"get INDEX PROPERTY", run_get},
    {"respond INDEX BYTE...", run_respond},
    {"fail FUNCTION CODE DETAIL...", run_fail},
    {"failalways FUNCTION CODE DETAIL...", run_fail},
    {"clear", run_clear},
    {"ranges ON", run_ranges},
};

constexpr std::string_view rig_message_names[] = {QUORBITSIM_RIG_MESSAGES};

// Evaluated at compile time, so a row added, dropped or moved without the same change in the
// header's list stops the build. For a usage of one word find returns npos, and substr then yields
// the whole word.
constexpr bool rows_follow_the_names() {
    if (std::size(rig_messages) != std::size(rig_message_names))
        return false;
    for (size_t i = 0; i < std::size(rig_messages); ++i)
        if (rig_messages[i].usage.substr(0, rig_messages[i].usage.find(' ')) !=
            rig_message_names[i])
            return false;
    return true;
}
static_assert(rows_follow_the_names(), "one row per rig message, in the header's order");

} // namespace
} // namespace qlib

extern "C" QUORBIT_API void QuorbitSim_rigMessage(const char* selector, long argc,
                                                  const QuorbitSimAtom* argv,
                                                  const QuorbitSimRigReply* reply) {
    // Without a selector or a reply there is nothing to answer with, so the call ends silently. A
    // null argv is accepted only when argc is 0.
    if (!selector || !reply || argc < 0 || (argc > 0 && !argv))
        return;
    for (const qlib::RigMessageRow& row : qlib::rig_messages) {
        const std::string_view name = row.usage.substr(0, row.usage.find(' '));
        if (name == selector) {
            // The result of run is not needed, since each refusal has been posted by the time it
            // returns.
            row.run({name, row.usage,
                     std::span<const QuorbitSimAtom>(argv, static_cast<size_t>(argc)), *reply});
            return;
        }
    }
    const std::string text = std::string("no message ") + selector;
    reply->post(reply->ctx, text.c_str());
}

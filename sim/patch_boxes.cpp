// What each kind of patch box does with the messages that reach it, as the
// host's own boxes do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "host_control.h"
#include "patch_graph.h"
#include "text.h"

namespace qsim {

// gensym gives the same pointer for the same text, so code below tells selectors apart by
// comparing pointers, never characters.
Selectors::Selectors()
    : bang(gensym("bang")), int_(gensym("int")), float_(gensym("float")), list(gensym("list")),
      symbol(gensym("symbol")), set(gensym("set")), stop(gensym("stop")), empty(gensym("")) {}

const Selectors& selectors() {
    // Built on the first call rather than at program start, so gensym is not run during static
    // initialization.
    static const Selectors s;
    return s;
}

// The three selectors that say nothing beyond the atoms they carry. A bang is not plain, nor is
// "symbol X": their selector is content. A plain message may still have no atoms, so callers check
// argc before reading argv[0].
bool is_plain(const Message& m) {
    const Selectors& s = selectors();
    return m.selector == s.int_ || m.selector == s.float_ || m.selector == s.list;
}

bool is_number(const t_atom& a) {
    return a.a_type == A_LONG || a.a_type == A_FLOAT;
}

namespace {

double number_value(const t_atom& a) {
    return a.a_type == A_LONG ? static_cast<double>(a.a_w.w_long) : a.a_w.w_float;
}

using qhost::float_atom;
using qhost::long_atom;
using qhost::symbol_atom;

// A float to the host's integer, truncated toward zero; out-of-range and
// non-finite values end at the integer's bounds (0 for nan), as no undefined
// conversion may.
t_atom_long truncated(double v) {
    // Tested first because nan compares false with both bounds and would fall through to the cast.
    if (std::isnan(v))
        return 0;
    // The literal is 2^63 as a double, one more than INT64_MAX, which a double cannot hold
    // exactly. The test must be >=, since 2^63 itself already overflows the cast.
    if (v >= 9.2233720368547758e18)
        return INT64_MAX;
    if (v <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<t_atom_long>(v);
}

// An integer atom is returned as it is, not by way of double, so values beyond 2^53 keep their low
// digits.
t_atom_long long_value(const t_atom& a) {
    return a.a_type == A_LONG ? a.a_w.w_long : truncated(a.a_w.w_float);
}

// The first atom of an int, float or list message when it is a number.
std::optional<t_atom> first_number(const Message& m) {
    if (is_plain(m) && m.argc > 0 && is_number(m.argv[0]))
        return m.argv[0];
    return std::nullopt;
}

// A message that is one symbol: a selector without atoms (other than an int,
// float or list), or "symbol X".
std::optional<t_symbol*> lone_symbol(const Message& m) {
    // "symbol" without a symbol after it still counts as a symbol, the empty one, rather than as
    // no symbol.
    if (m.selector == selectors().symbol)
        return m.argc > 0 && m.argv[0].a_type == A_SYM ? m.argv[0].a_w.w_sym : selectors().empty;
    // A bang passes here as the symbol bang, which lets a select box with the argument bang match
    // it.
    if (!is_plain(m) && m.argc == 0)
        return m.selector;
    return std::nullopt;
}

// The message points at the caller's atom, which must stay alive until out() returns. The selector
// follows the atom's type, so a float 3.0 leaves as a float, not an int.
void send_number(PatchGraph& g, Box& b, long outlet, const t_atom& n) {
    g.out(b, outlet, {n.a_type == A_LONG ? selectors().int_ : selectors().float_, 1, &n});
}

void send_bang(PatchGraph& g, Box& b, long outlet) {
    g.out(b, outlet, {selectors().bang, 0, nullptr});
}

// ---- message ----------------------------------------------------------------

class MessageBox : public Box {
public:
    explicit MessageBox(std::vector<MessagePiece> content) : content_(std::move(content)) {}

    void receive(PatchGraph& g, long inlet, const Message& m) override {
        const Selectors& s = selectors();
        if (inlet == 1) {
            // The right inlet stores without sending. For a message such as "foo 1" the selector
            // is kept too, so the content becomes foo 1; an int 5 becomes just 5.
            replace(content_of(m));
        } else if (inlet == 0) {
            // Unlike the right inlet, set drops its own selector and keeps its arguments only;
            // "set" alone empties the box. A bare bang sends with no arguments, so $1 becomes 0.
            // In other messages the selector counts as an argument unless it is int, float or
            // list: for "foo 3", $1 is foo and $2 is 3.
            if (m.selector == s.set)
                replace(std::vector<t_atom>(m.argv, m.argv + m.argc));
            else if (m.selector == s.bang && m.argc == 0)
                send(g, {});
            else
                send(g, content_of(m));
        }
    }

    bool click(PatchGraph& g) override {
        send(g, {});
        return true;
    }

private:
    // New content is made of atom pieces only, so $N substitution and comma splitting apply just
    // to the content the box was built with.
    void replace(const std::vector<t_atom>& atoms) {
        content_.clear();
        for (const t_atom& a : atoms)
            content_.push_back({MessagePiece::Kind::atom, a, 0});
    }

    // Sends the content, $N replaced by the N-th argument (0 when there is
    // none), each part between commas as one message. A copy is sent, since
    // what it sets off may set the content anew.
    void send(PatchGraph& g, const std::vector<t_atom>& args) {
        const std::vector<MessagePiece> content = content_;
        std::vector<t_atom> atoms;
        // The message points into atoms, so the vector may be cleared only after out() returns.
        // Empty parts send nothing, where message_of would have turned them into a bang.
        auto flush = [&] {
            if (!atoms.empty())
                g.out(*this, 0, message_of(atoms));
            atoms.clear();
        };
        // With the content "$1 2, done" and an int 5, the comma sends the list 5 2, and the last
        // flush sends the message done.
        for (const MessagePiece& p : content) {
            switch (p.kind) {
            case MessagePiece::Kind::atom:
                atoms.push_back(p.atom);
                break;
            case MessagePiece::Kind::dollar:
                // $N counts from 1, hence the index dollar - 1.
                atoms.push_back(static_cast<std::size_t>(p.dollar) <= args.size()
                                    ? args[p.dollar - 1]
                                    : long_atom(0));
                break;
            case MessagePiece::Kind::comma:
                flush();
                break;
            }
        }
        flush();
    }

    std::vector<MessagePiece> content_;
};

// ---- button, toggle, number boxes, gesture objects ---------------------------

class ButtonBox : public Box {
public:
    // The message itself is not looked at: whatever reaches the left inlet comes out as a bang.
    void receive(PatchGraph& g, long inlet, const Message&) override {
        if (inlet == 0)
            send_bang(g, *this, 0);
    }
    bool click(PatchGraph& g) override {
        send_bang(g, *this, 0);
        return true;
    }
};

class ToggleBox : public Box {
public:
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet != 0)
            return;
        // A bang flips the state; an int or float sets it, with nonzero meaning on, so 0.5 turns
        // it on. Lists and other messages are ignored.
        if (m.selector == selectors().bang)
            flip(g);
        else if (m.selector != selectors().list && is_plain(m) && m.argc > 0)
            set(g, number_value(m.argv[0]) != 0);
    }
    bool click(PatchGraph& g) override {
        flip(g);
        return true;
    }

private:
    void flip(PatchGraph& g) { set(g, !on_); }
    // The state is stored before the output, so a message that comes back through a cord sees the
    // new state. It sends 1 or 0 even when the state did not change.
    void set(PatchGraph& g, bool on) {
        on_ = on;
        send_number(g, *this, 0, long_atom(on ? 1 : 0));
    }
    bool on_ = false;
};

// Holds one number of a fixed kind, int or float. An int or float is stored and sent, "set" stores
// silently, and a bang sends the held value again. Lists are ignored.
class NumberBox : public Box {
public:
    explicit NumberBox(bool floating)
        : value_(floating ? float_atom(0) : long_atom(0)), floating_(floating) {}

    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet != 0)
            return;
        const Selectors& s = selectors();
        if (m.selector == s.bang) {
            send_number(g, *this, 0, value_);
        } else if (m.selector == s.set) {
            if (m.argc > 0 && is_number(m.argv[0]))
                store(m.argv[0]);
        } else if ((m.selector == s.int_ || m.selector == s.float_) && m.argc > 0) {
            store(m.argv[0]);
            send_number(g, *this, 0, value_);
        }
    }

private:
    // Converts to the box's kind so that value_ never changes type: 3.7 is held as 3 in an int
    // box, and 3 as 3.0 in a float box.
    void store(const t_atom& n) {
        value_ = floating_ ? float_atom(number_value(n)) : long_atom(long_value(n));
    }
    t_atom value_;
    bool floating_;
};

// A slider, dial, swatch and the like: a script sends the value a person's
// gesture would make, and the box sends it on.
class GestureBox : public Box {
public:
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        // The message is forwarded unchanged and no value is kept, so a bang cannot repeat the
        // last one; like other non-numeric selectors it is dropped.
        if (inlet == 0 && is_plain(m))
            g.out(*this, 0, m);
    }
};

// ---- pack, pak, unpack -------------------------------------------------------

// The slots and outlets of pack and unpack: an atom of each argument's kind.
std::vector<t_atom> slots_of(const std::vector<t_atom>& args) {
    std::vector<t_atom> slots;
    for (const t_atom& a : args) {
        if (is_number(a)) {
            slots.push_back(a);
        } else {
            // The words i, f and s name a kind and start at 0, 0.0 and the empty symbol. Any other
            // word is itself the starting value of a symbol slot.
            const std::string_view word = a.a_w.w_sym->s_name;
            if (word == "i")
                slots.push_back(long_atom(0));
            else if (word == "f")
                slots.push_back(float_atom(0));
            else if (word == "s")
                slots.push_back(symbol_atom(selectors().empty));
            else
                slots.push_back(a);
        }
    }
    // Without arguments there are two int slots, so the box has two inlets (pack, pak) or two
    // outlets (unpack).
    if (slots.empty())
        slots = {long_atom(0), long_atom(0)};
    return slots;
}

// The atom converted to the kind of the slot, or none when a number is
// given for a symbol or a symbol for a number.
std::optional<t_atom> as_kind_of(const t_atom& slot, const t_atom& a) {
    // The slot decides the kind and the value is never forced across it: a symbol slot refuses 5,
    // and an int slot takes 3.9 as 3.
    if (slot.a_type == A_SYM)
        return a.a_type == A_SYM ? std::optional<t_atom>(a) : std::nullopt;
    if (!is_number(a))
        return std::nullopt;
    return slot.a_type == A_LONG ? long_atom(long_value(a)) : float_atom(number_value(a));
}

// Both pack and pak. Each slot belongs to the inlet of the same index, and its kind stays what the
// argument made it. They differ only in any_inlet_sends_: pack sends on its left inlet alone, pak
// on every inlet.
class PackBox : public Box {
public:
    PackBox(const std::vector<t_atom>& args, bool any_inlet_sends)
        : slots_(slots_of(args)), any_inlet_sends_(any_inlet_sends) {}

    void receive(PatchGraph& g, long inlet, const Message& m) override {
        // The slot count is also the inlet count, so this check guards the indexing of slots_
        // below.
        if (inlet < 0 || static_cast<std::size_t>(inlet) >= slots_.size())
            return;
        if (m.selector == selectors().bang) {
            if (inlet == 0 || any_inlet_sends_)
                g.out(*this, 0, list_of(slots_));
            return;
        }
        if (m.selector == selectors().list) {
            if (inlet != 0)
                return;
            // A list on the left inlet fills slots from the left. Extra atoms are dropped, and
            // slots beyond the list or of another kind keep their value. With the arguments i and
            // s, the list 3.9 5 sets the first slot to 3 and leaves the symbol alone, and the box
            // still sends.
            for (long i = 0; i < m.argc && static_cast<std::size_t>(i) < slots_.size(); i++)
                if (std::optional<t_atom> a = as_kind_of(slots_[i], m.argv[i]))
                    slots_[i] = *a;
        } else {
            // Other messages supply one atom: the number of an int or float, or a lone symbol. A
            // selector with atoms after it, such as "foo 1", gives none and is ignored.
            std::optional<t_atom> atom;
            if (is_plain(m) && m.argc > 0)
                atom = m.argv[0];
            else if (std::optional<t_symbol*> s = lone_symbol(m))
                atom = symbol_atom(*s);
            if (!atom)
                return;
            std::optional<t_atom> held = as_kind_of(slots_[inlet], *atom);
            // An atom of the wrong kind neither changes the slot nor makes the box send, unlike a
            // misfit inside a list.
            if (!held)
                return;
            slots_[inlet] = *held;
        }
        if (inlet == 0 || any_inlet_sends_)
            g.out(*this, 0, list_of(slots_));
    }

private:
    std::vector<t_atom> slots_;
    bool any_inlet_sends_;
};

// Splits a message over the outlets, converting each atom to its outlet's kind. It keeps no
// values, only the kinds, so a bang sends nothing.
class UnpackBox : public Box {
public:
    explicit UnpackBox(const std::vector<t_atom>& args) : kinds_(slots_of(args)) {}

    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet != 0 || !is_plain(m))
            return;
        // Atoms beyond the last outlet are dropped, and outlets beyond the last atom stay silent.
        const long n = std::min<long>(m.argc, static_cast<long>(kinds_.size()));
        // Right to left, so the leftmost outlet fires last. With the arguments i and f, the list 1
        // 2 3 sends 2.0 from outlet 1 and then 1 from outlet 0.
        for (long i = n - 1; i >= 0; i--) {
            std::optional<t_atom> a = as_kind_of(kinds_[i], m.argv[i]);
            if (!a)
                continue;
            if (a->a_type == A_SYM)
                g.out(*this, i, {selectors().symbol, 1, &*a});
            else
                send_number(g, *this, i, *a);
        }
    }

private:
    std::vector<t_atom> kinds_;
};

// ---- print, route, select, prepend, trigger ----------------------------------

class PrintBox : public Box {
public:
    explicit PrintBox(std::string label) : label_(std::move(label)) {}

    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet != 0)
            return;
        std::string line = "print " + label_ + ":";
        // For int, float and list only the atoms are printed; for other messages the selector is
        // part of the text and comes first.
        if (!is_plain(m)) {
            line += ' ';
            line += format_symbol(m.selector->s_name);
        }
        for (long i = 0; i < m.argc; i++) {
            line += ' ';
            line += format_atom(m.argv[i]);
        }
        // Passed as ordinary output, not as an error, so it does not count for --strict.
        g.host.print(line, false);
    }

private:
    std::string label_;
};

// A box that keeps its arguments and acts only on what reaches its left
// inlet.
class LeftInletBox : public Box {
public:
    explicit LeftInletBox(const std::vector<t_atom>& args) : args_(args) {}

    // Final, so that subclasses put their work in receive_left and cannot bypass the inlet check.
    void receive(PatchGraph& g, long inlet, const Message& m) final {
        if (inlet == 0)
            receive_left(g, m);
    }

protected:
    virtual void receive_left(PatchGraph& g, const Message& m) = 0;

    // The first argument that is the same atom as key, counted from 0.
    std::optional<long> argument_matching(const t_atom& key) const {
        // Subclasses use the index as the outlet number. Of duplicate arguments the first wins, so
        // the later one's outlet never fires on a match.
        for (std::size_t i = 0; i < args_.size(); i++)
            if (same_atom(args_[i], key))
                return static_cast<long>(i);
        return std::nullopt;
    }

    std::vector<t_atom> args_;
};

// Matches the head of a message against the arguments and sends what follows it from the matching
// outlet. Unmatched messages leave whole from the extra outlet at the right, whose index is the
// argument count.
class RouteBox : public LeftInletBox {
public:
    using LeftInletBox::LeftInletBox;

    void receive_left(PatchGraph& g, const Message& m) override {
        const bool plain = is_plain(m);
        // An int, float or list without atoms has no head to match and goes to the rightmost
        // outlet.
        if (!plain || m.argc > 0) {
            const t_atom head = plain ? m.argv[0] : symbol_atom(m.selector);
            if (const std::optional<long> i = argument_matching(head)) {
                // In a plain message the head is argv[0] and must be skipped; otherwise the head
                // is the selector and argv is already the rest.
                const long skip = plain ? 1 : 0;
                const std::vector<t_atom> rest(m.argv + skip, m.argv + m.argc);
                // message_of chooses the selector anew. With the argument foo, "foo 1 2" leaves as
                // the list 1 2, "foo bar 1" as the message bar 1, and "foo" alone as a bang.
                g.out(*this, *i, message_of(rest));
                return;
            }
        }
        g.out(*this, static_cast<long>(args_.size()), m);
    }
};

// Compares a whole message, not its head, with the arguments: a match gives a bang from that
// argument's outlet. Lists and selectors with atoms yield no key and pass unchanged to the
// rightmost outlet, as do unmatched values.
class SelectBox : public LeftInletBox {
public:
    using LeftInletBox::LeftInletBox;

    void receive_left(PatchGraph& g, const Message& m) override {
        std::optional<t_atom> key;
        if ((m.selector == selectors().int_ || m.selector == selectors().float_) && m.argc > 0)
            key = m.argv[0];
        else if (std::optional<t_symbol*> s = lone_symbol(m))
            key = symbol_atom(*s);
        if (key)
            if (const std::optional<long> i = argument_matching(*key)) {
                send_bang(g, *this, *i);
                return;
            }
        g.out(*this, static_cast<long>(args_.size()), m);
    }
};

// Puts the arguments before the incoming content and lets message_of choose the selector: with the
// argument foo, an int 3 leaves as "foo 3" and a bang as "foo bang".
class PrependBox : public LeftInletBox {
public:
    using LeftInletBox::LeftInletBox;

    void receive_left(PatchGraph& g, const Message& m) override {
        std::vector<t_atom> atoms = args_;
        const std::vector<t_atom> content = content_of(m);
        atoms.insert(atoms.end(), content.begin(), content.end());
        g.out(*this, 0, message_of(atoms));
    }
};

// Sends one message per argument, each made from the same input according to its argument's word.
class TriggerBox : public LeftInletBox {
public:
    explicit TriggerBox(const std::vector<t_atom>& args) : LeftInletBox(args) {
        if (args_.empty())
            args_ = {symbol_atom(gensym("i")), symbol_atom(gensym("i"))};
    }

    void receive_left(PatchGraph& g, const Message& m) override {
        // Right to left, as the order of effects in a patch depends on it. With the arguments b
        // and i, a float 3.7 sends int 3 from outlet 1 and then a bang from outlet 0.
        for (long i = static_cast<long>(args_.size()) - 1; i >= 0; i--)
            send(g, i, args_[i], m);
    }

private:
    void send(PatchGraph& g, long outlet, const t_atom& kind, const Message& m) {
        const Selectors& s = selectors();
        // A number as argument is a constant: it goes out whatever came in.
        if (is_number(kind)) {
            send_number(g, *this, outlet, kind);
            return;
        }
        const std::string_view word = kind.a_w.w_sym->s_name;
        if (word == "b" || word == "bang") {
            send_bang(g, *this, outlet);
        } else if (word == "i" || word == "int" || word == "f" || word == "float") {
            // Input that does not begin with a number, a bang for instance, gives 0. The int
            // branch converts from the atom rather than from v, so large integers are not rounded
            // through double.
            std::optional<t_atom> n = first_number(m);
            const double v = n ? number_value(*n) : 0;
            if (word[0] == 'i')
                send_number(g, *this, outlet, long_atom(n ? long_value(*n) : 0));
            else
                send_number(g, *this, outlet, float_atom(v));
        } else if (word == "s" || word == "symbol") {
            // A "symbol X" message is the symbol X.
            t_symbol* sym = s.empty;
            // The selector stands for a message with atoms, so "foo 1" gives foo; a list gives its
            // first atom if that is a symbol. Numbers give the empty symbol.
            if (std::optional<t_symbol*> lone = lone_symbol(m))
                sym = *lone;
            else if (!is_plain(m))
                sym = m.selector;
            else if (m.selector == s.list && m.argc > 0 && m.argv[0].a_type == A_SYM)
                sym = m.argv[0].a_w.w_sym;
            const t_atom a = symbol_atom(sym);
            g.out(*this, outlet, {s.symbol, 1, &a});
        } else if (word == "l" || word == "list") {
            // The temporary vector lives until the end of this statement, so the atoms stay valid
            // throughout the out() call.
            g.out(*this, outlet, list_of(content_of(m)));
        } else if (word == "a" || word == "anything") {
            g.out(*this, outlet, m);
        } else {
            // Any other word is sent as a message of its own.
            g.out(*this, outlet, {kind.a_w.w_sym, 0, nullptr});
        }
    }
};

// ---- loadbang, metro, defer, send and receive -------------------------------

class LoadbangBox : public Box {
public:
    // Incoming messages do nothing; the bang is fired when the patch is loaded.
    void receive(PatchGraph&, long, const Message&) override {}
};

// Sends nothing itself: the graph takes the message and releases it once the simulated instant has
// settled.
class DeferBox : public Box {
public:
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet == 0)
            g.defer(*this, m);
    }
};

// Has no cords of its own to follow: the graph delivers the message by name. name_ is null when
// the box had no symbol argument, and then messages are dropped.
class SendBox : public Box {
public:
    explicit SendBox(t_symbol* name) : name_(name) {}
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet == 0 && name_)
            g.broadcast(name_, m);
    }

private:
    t_symbol* name_;
};

// ---- plug-in objects, subpatchers, inert boxes -------------------------------

class ObjectBox : public Box {
public:
    explicit ObjectBox(t_object* obj) : obj_(obj) {}
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        // Only the left inlet reaches the object. Once forget_object() has cleared the pointer,
        // messages are dropped instead of going to a freed object.
        if (inlet == 0 && obj_)
            g.host.send(obj_, name, m.selector, m.argc, m.argv);
    }
    t_object* object() const override { return obj_; }
    void forget_object() override { obj_ = nullptr; }

private:
    // Not owned: this class never frees it, and it is null once the object is gone.
    t_object* obj_;
};

class InertBox : public Box {
public:
    void receive(PatchGraph&, long, const Message&) override {}
};

} // namespace

// The outer face of a nested patch. A message at inlet i leaves from outlet 0 of the i-th inner
// inlet box, and so follows the cords inside. The way out is handled by PortBox.
class SubpatcherBox : public Box {
public:
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (inlet >= 0 && static_cast<std::size_t>(inlet) < inlets.size())
            g.out(*inlets[inlet], 0, m);
    }
    // Not owned, and empty until set_ports() fills it; until then messages are dropped.
    std::vector<Box*> inlets;
};

namespace {

// An inlet or outlet box inside a subpatcher. An outlet box passes what it receives to the
// parent's outlet of the same index. An inlet box ignores input, since SubpatcherBox sends from it
// directly.
class PortBox : public Box {
public:
    PortBox(SubpatcherBox* parent, bool is_inlet) : parent_(parent), is_inlet_(is_inlet) {}
    void receive(PatchGraph& g, long inlet, const Message& m) override {
        if (!is_inlet_ && inlet == 0)
            g.out(*parent_, index, m);
    }
    // Used by outlet boxes only. It is 0 until set_ports() numbers them, so before that every
    // outlet box would lead to the parent's first outlet.
    long index = 0;

private:
    SubpatcherBox* parent_;
    bool is_inlet_;
};

} // namespace

// Only starts and stops the metro; the graph does the timing. A bang or a nonzero number starts
// it, "stop" or zero stops it. Other inlets are ignored, so the interval is not changed here.
void MetroBox::receive(PatchGraph& g, long inlet, const Message& m) {
    if (inlet != 0)
        return;
    const Selectors& s = selectors();
    if (m.selector == s.bang && m.argc == 0)
        g.start_metro(*this);
    else if (m.selector == s.stop && m.argc == 0)
        g.stop_metro(*this);
    else if ((m.selector == s.int_ || m.selector == s.float_) && m.argc > 0)
        number_value(m.argv[0]) != 0 ? g.start_metro(*this) : g.stop_metro(*this);
}

// Numbers compare by value across kinds, so an argument 1 matches a float 1.0. Symbols compare by
// pointer, which is enough because gensym keeps one symbol per text. A number never equals a
// symbol.
bool same_atom(const t_atom& a, const t_atom& b) {
    if (is_number(a) && is_number(b))
        return number_value(a) == number_value(b);
    return a.a_type == A_SYM && b.a_type == A_SYM && a.a_w.w_sym == b.a_w.w_sym;
}

// Chooses the selector as if the atoms had been typed: none gives bang, a leading symbol becomes
// the selector, one number gives int or float, and the rest are a list. The result points into the
// vector, which must outlive it and stay unchanged meanwhile.
Message message_of(const std::vector<t_atom>& atoms) {
    const Selectors& s = selectors();
    if (atoms.empty())
        return {s.bang, 0, nullptr};
    const long n = static_cast<long>(atoms.size());
    if (atoms[0].a_type == A_SYM)
        return {atoms[0].a_w.w_sym, n - 1, atoms.data() + 1};
    if (n == 1)
        return {atoms[0].a_type == A_LONG ? s.int_ : s.float_, 1, atoms.data()};
    return {s.list, n, atoms.data()};
}

// Differs from message_of only for a leading symbol: foo 1 stays "list foo 1" instead of becoming
// the message foo with argument 1. A single number is still an int or float, and no atoms still
// give a bang. The result borrows the vector here too.
Message list_of(const std::vector<t_atom>& atoms) {
    if (!atoms.empty() && atoms[0].a_type == A_SYM)
        return {selectors().list, static_cast<long>(atoms.size()), atoms.data()};
    return message_of(atoms);
}

// Roughly the reverse of message_of: "foo 1" gives foo 1 and a bang gives the atom bang, while
// int, float and list lose their selector. The atoms are copied, so the result does not depend on
// the message's lifetime.
std::vector<t_atom> content_of(const Message& m) {
    std::vector<t_atom> atoms;
    atoms.reserve(static_cast<std::size_t>(m.argc) + 1);
    if (!is_plain(m))
        atoms.push_back(symbol_atom(m.selector));
    atoms.insert(atoms.end(), m.argv, m.argv + m.argc);
    return atoms;
}

namespace {

t_symbol* first_symbol(const std::vector<t_atom>& args) {
    return !args.empty() && args[0].a_type == A_SYM ? args[0].a_w.w_sym : nullptr;
}

double metro_interval(const std::vector<t_atom>& args) {
    // No interval given: the host's default of 5 ms. Below 1 ms a metro
    // would never let a wait end: it runs at 1 ms.
    double ms = !args.empty() && is_number(args[0]) ? number_value(args[0]) : 5;
    // A 0, a negative, nan or infinite interval also becomes 1; 250 stays 250, and a symbol as
    // first argument counts as no interval.
    return std::isfinite(ms) && ms >= 1 ? ms : 1;
}

} // namespace

namespace {

// The kinds of box made from a word and arguments, by word.
using BoxMaker = std::unique_ptr<Box> (*)(const std::vector<t_atom>& args);
// For kinds that take no arguments; any written in the box are ignored.
template <class Kind> std::unique_ptr<Box> plain_box(const std::vector<t_atom>&) {
    return std::make_unique<Kind>();
}
template <class Kind> std::unique_ptr<Box> box_of_args(const std::vector<t_atom>& args) {
    return std::make_unique<Kind>(args);
}
std::unique_ptr<Box> number_box(const std::vector<t_atom>&) {
    return std::make_unique<NumberBox>(false);
}
std::unique_ptr<Box> flonum_box(const std::vector<t_atom>&) {
    return std::make_unique<NumberBox>(true);
}
std::unique_ptr<Box> pack_box(const std::vector<t_atom>& args) {
    return std::make_unique<PackBox>(args, false);
}
std::unique_ptr<Box> pak_box(const std::vector<t_atom>& args) {
    return std::make_unique<PackBox>(args, true);
}
std::unique_ptr<Box> print_box(const std::vector<t_atom>& args) {
    // The name as written in the box: a number stays as typed.
    return std::make_unique<PrintBox>(args.empty() ? "print" : format_atom(args[0]));
}
std::unique_ptr<Box> metro_box(const std::vector<t_atom>& args) {
    return std::make_unique<MetroBox>(metro_interval(args));
}
std::unique_ptr<Box> send_box(const std::vector<t_atom>& args) {
    return std::make_unique<SendBox>(first_symbol(args));
}

// Words sharing a maker are aliases. Each entry needs the BoxMaker signature, so kinds whose
// constructors take something else go through a small function above.
constexpr std::pair<std::string_view, BoxMaker> box_makers[] = {
    {"button", plain_box<ButtonBox>},
    {"toggle", plain_box<ToggleBox>},
    {"number", number_box},
    {"flonum", flonum_box},
    {"slider", plain_box<GestureBox>},
    {"dial", plain_box<GestureBox>},
    {"swatch", plain_box<GestureBox>},
    {"live.dial", plain_box<GestureBox>},
    {"live.slider", plain_box<GestureBox>},
    {"pack", pack_box},
    {"pak", pak_box},
    {"unpack", box_of_args<UnpackBox>},
    {"print", print_box},
    {"route", box_of_args<RouteBox>},
    {"select", box_of_args<SelectBox>},
    {"sel", box_of_args<SelectBox>},
    {"prepend", box_of_args<PrependBox>},
    {"trigger", box_of_args<TriggerBox>},
    {"t", box_of_args<TriggerBox>},
    {"loadbang", plain_box<LoadbangBox>},
    {"metro", metro_box},
    {"defer", plain_box<DeferBox>},
    {"deferlow", plain_box<DeferBox>},
    {"send", send_box},
    {"s", send_box},
    {"receive", plain_box<ReceiveBox>},
    {"r", plain_box<ReceiveBox>},
};

} // namespace

// Null means the word is not in the table, so the caller must check before using the result. The
// match is exact, including case.
std::unique_ptr<Box> make_box(const std::string& word, const std::vector<t_atom>& args) {
    for (const auto& [w, make] : box_makers)
        if (w == word)
            return make(args);
    return nullptr;
}

std::unique_ptr<Box> make_message_box(std::vector<MessagePiece> content) {
    return std::make_unique<MessageBox>(std::move(content));
}

std::unique_ptr<Box> make_object_box(t_object* obj) {
    return std::make_unique<ObjectBox>(obj);
}

std::unique_ptr<Box> make_subpatcher_box() {
    return std::make_unique<SubpatcherBox>();
}

// The box passed must come from make_subpatcher_box(), since the cast is not checked. The port
// keeps a plain pointer to it, so the subpatcher must exist first and outlive the port's use.
std::unique_ptr<Box> make_port_box(Box* subpatcher, bool is_inlet) {
    return std::make_unique<PortBox>(static_cast<SubpatcherBox*>(subpatcher), is_inlet);
}

// Completes the link once both sides exist, as ports need their parent when they are made. The
// order of the vectors is the outer numbering: the third entry of outlets gets index 2. Every
// entry of outlets must come from make_port_box(), because the cast is not checked.
void set_ports(Box& subpatcher, std::vector<Box*> inlets, std::vector<Box*> outlets) {
    static_cast<SubpatcherBox&>(subpatcher).inlets = std::move(inlets);
    for (std::size_t i = 0; i < outlets.size(); i++)
        static_cast<PortBox*>(outlets[i])->index = static_cast<long>(i);
}

std::unique_ptr<Box> make_inert_box() {
    return std::make_unique<InertBox>();
}

} // namespace qsim

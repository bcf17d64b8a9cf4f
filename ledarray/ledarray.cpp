// QuorbitLEDArray: one addressable LED array channel. Its property messages,
// the direct LED writes "setLED", "setLEDs" and "clearLEDs", and the
// animations "setAnimation" (described in a host dictionary),
// "stopAnimation" and "synchronizeAnimations".
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "devobj_memory.h"
#include "devobj_props.h"
#include "ledarray.h"

// The colour and animation records are the library's own types under the
// plug-in's names: the handlers fill exactly what the library reads, with no
// cast and no copy between two look-alike types. The assertions pin the
// layout the device expects: four 8-bit levels r g b w, and four 32-bit fields
// startAddress endAddress time animationType, each with no gap.
using t_ledcolor = QuorbitLEDArray_Color;
using t_ledanimation = QuorbitLEDArray_Animation;

static_assert(sizeof(t_ledcolor) == 4);
static_assert(offsetof(t_ledcolor, r) == 0 && offsetof(t_ledcolor, g) == 1 &&
              offsetof(t_ledcolor, b) == 2 && offsetof(t_ledcolor, w) == 3);
static_assert(sizeof(t_ledanimation) == 16);
static_assert(offsetof(t_ledanimation, startAddress) == 0 &&
              offsetof(t_ledanimation, endAddress) == 4 && offsetof(t_ledanimation, time) == 8 &&
              offsetof(t_ledanimation, animationType) == 12);
static_assert(sizeof(t_ledanimation::animationType) == 4);

namespace {

// ---- Colour levels ------------------------------------------------------------

// The keys of the animation dictionaries and the word "dictionary", looked up
// once when the class is registered (ledarray_look_up_keys), before any
// object exists; only read afterwards, on whichever thread.
struct ledarray_symbols {
    t_symbol* r;
    t_symbol* g;
    t_symbol* b;
    t_symbol* w;
    t_symbol* pattern;
    t_symbol* start_address;
    t_symbol* end_address;
    t_symbol* time;
    t_symbol* animation_type;
    t_symbol* dictionary;
};
ledarray_symbols keys;
// The four levels of a colour in the order every message reads them: the
// name that the messages' texts and the element dictionaries use, the
// ordinal of its atom in "setLED", and its field.
struct ledarray_component {
    const char* name;
    const char* setled_ordinal;
    uint8_t t_ledcolor::*field;
    t_symbol* ledarray_symbols::*key;
};

constexpr ledarray_component ledarray_components[] = {
    {"r", "Second", &t_ledcolor::r, &ledarray_symbols::r},
    {"g", "Third", &t_ledcolor::g, &ledarray_symbols::g},
    {"b", "Fourth", &t_ledcolor::b, &ledarray_symbols::b},
    {"w", "Fifth", &t_ledcolor::w, &ledarray_symbols::w},
};

void ledarray_look_up_keys() {
    for (const ledarray_component& c : ledarray_components)
        keys.*c.key = gensym(c.name);
    keys.pattern = gensym("pattern");
    keys.start_address = gensym("startAddress");
    keys.end_address = gensym("endAddress");
    keys.time = gensym("time");
    keys.animation_type = gensym("animationType");
    keys.dictionary = gensym("dictionary");
}

// A level must lie in 0 to 255: one unsigned comparison of the full-width
// value, so that negative values fail it too.
bool ledarray_level(t_atom_long value, uint8_t* level) {
    if (static_cast<uint64_t>(value) > 255u)
        return false;
    *level = static_cast<uint8_t>(value);
    return true;
}

enum class level_fault { none, not_an_integer, out_of_range };

// A level given as an atom: it must be an integer atom, then in range.
level_fault ledarray_atom_level(const t_atom* a, uint8_t* level) {
    if (a->a_type != A_LONG)
        return level_fault::not_an_integer;
    return ledarray_level(a->a_w.w_long, level) ? level_fault::none : level_fault::out_of_range;
}

// An integer atom's value narrowed to its low 32 bits, as the library takes
// addresses, fade times and animation numbers.
uint32_t low_32_bits(t_atom_long v) {
    return static_cast<uint32_t>(v);
}

// An argument a message takes as an integer, narrowed to its low 32 bits into
// value. When the atom is no integer: false, and the fault posted, naming the
// argument by its ordinal ("First") and what it holds.
bool ledarray_integer_argument(t_devobj* x, const char* message, const t_atom* a,
                               const char* ordinal, const char* what, uint32_t* value) {
    if (a->a_type != A_LONG) {
        object_error(&x->ob, "%s: %s argument must be an integer (%s).", message, ordinal, what);
        return false;
    }
    *value = low_32_bits(a->a_w.w_long);
    return true;
}

// ---- setLEDs --------------------------------------------------------------------

// Reads k colours of four levels each into colors, atom by atom; posts the
// first fault.
bool ledarray_read_colors(t_devobj* x, const t_atom* values, long k, t_ledcolor* colors) {
    for (long i = 0; i < k; i++) {
        for (long j = 0; j < 4; j++) {
            const ledarray_component& c = ledarray_components[j];
            switch (ledarray_atom_level(&values[4 * i + j], &(colors[i].*c.field))) {
            case level_fault::none:
                break;
            case level_fault::not_an_integer:
                object_error(&x->ob, "setLEDs: Color %ld '%s' must be an integer.", i, c.name);
                return false;
            case level_fault::out_of_range:
                object_error(&x->ob, "setLEDs: Color %ld '%s' must be between 0 and 255.", i,
                             c.name);
                return false;
            }
        }
    }
    return true;
}

// ---- setAnimation ---------------------------------------------------------------

// Reads the pattern's element dictionaries into pattern; posts the first
// fault. A level an element does not give stays 0.
bool ledarray_read_pattern(t_devobj* x, const t_atom* elements, long count, t_ledcolor* pattern) {
    t_symbol* dictionary = keys.dictionary;
    for (long i = 0; i < count; i++) {
        const t_atom* e = &elements[i];
        if (e->a_type != A_OBJ || !e->a_w.w_obj || object_classname(e->a_w.w_obj) != dictionary) {
            object_error(&x->ob, "setAnimation: Pattern array element %ld is not a dictionary.", i);
            return false;
        }
        auto* element = reinterpret_cast<t_dictionary*>(e->a_w.w_obj);
        t_ledcolor color{};
        for (const ledarray_component& c : ledarray_components) {
            t_atom_long value = 0;
            if (dictionary_getlong(element, keys.*c.key, &value) != 0)
                continue;
            if (!ledarray_level(value, &(color.*c.field))) {
                object_error(&x->ob,
                             "setAnimation: Color dictionary element %ld has invalid '%s' (0-255).",
                             i, c.name);
                return false;
            }
        }
        pattern[i] = color;
    }
    return true;
}

// Reads the range, time and type of the animation into record; posts the
// first fault.
bool ledarray_read_animation(t_devobj* x, t_dictionary* d, t_ledanimation* record) {
    t_atom_long start = 0;
    t_atom_long end = 0;
    t_atom_long time = 0;
    t_symbol* type = nullptr;
    if (dictionary_getlong(d, keys.start_address, &start) != 0) {
        object_error(&x->ob, "setAnimation: Dictionary missing 'startAddress'.");
        return false;
    }
    if (dictionary_getlong(d, keys.end_address, &end) != 0) {
        object_error(&x->ob, "setAnimation: Dictionary missing 'endAddress'.");
        return false;
    }
    if (dictionary_getlong(d, keys.time, &time) != 0) {
        object_error(&x->ob, "setAnimation: Dictionary missing 'time'.");
        return false;
    }
    if (dictionary_getsym(d, keys.animation_type, &type) != 0 || !type) {
        object_error(&x->ob, "setAnimation: Dictionary missing 'animationType' (symbol).");
        return false;
    }
    int32_t animation_type = 0;
    if (!devobj_enum_value("LEDArrayAnimationType", type->s_name, &animation_type)) {
        object_error(&x->ob, "setAnimation: Invalid 'animationType' value: %s", type->s_name);
        return false;
    }
    record->startAddress = low_32_bits(start);
    record->endAddress = low_32_bits(end);
    record->time = low_32_bits(time);
    record->animationType = animation_type;
    return true;
}

// The part of "setAnimation" that runs while the dictionary is held.
void ledarray_send_animation(t_devobj* x, int32_t animation, t_dictionary* d) {
    long count = 0;
    t_atom* elements = nullptr;
    if (dictionary_getatoms(d, keys.pattern, &count, &elements) != 0) {
        object_error(&x->ob,
                     "setAnimation: Dictionary missing 'pattern' key or it is not an array of "
                     "atoms.");
        return;
    }
    if (count <= 0) {
        object_error(&x->ob, "setAnimation: The 'pattern' array is empty.");
        return;
    }
    // count atoms are in memory, 16 bytes each, so 4 bytes for each cannot
    // overflow a pointer-wide size.
    const devobj_buffer<t_ledcolor> pattern(static_cast<std::size_t>(count));
    if (!pattern) {
        object_error(&x->ob, "setAnimation: Memory allocation failed for pattern array.");
        return;
    }
    t_ledanimation record{};
    if (ledarray_read_pattern(x, elements, count, pattern.get()) &&
        ledarray_read_animation(x, d, &record)) {
        QuorbitReturnCode code = QuorbitLEDArray_setAnimation(x->handle, animation, pattern.get(),
                                                              static_cast<size_t>(count), &record);
        if (code != QUORBIT_OK)
            devobj_error(x, code, "setAnimation failed");
    }
}

// ---- Handlers -----------------------------------------------------------------

// "setLED" address r g b [w] [fadeTime]: the count of atoms alone decides
// what the optional atoms are, so a fifth atom is always white.
void ledarray_set_led(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (argc < 4 || argc > 6) {
        object_error(&x->ob, "setLED: Expected 4 to 6 arguments: address r g b [w] [fadeTime]");
        return;
    }
    uint32_t address = 0;
    if (!ledarray_integer_argument(x, "setLED", &argv[0], "First", "address", &address))
        return;
    t_ledcolor color{};
    const long levels = argc >= 5 ? 4 : 3;
    for (long i = 0; i < levels; i++) {
        const ledarray_component& c = ledarray_components[i];
        switch (ledarray_atom_level(&argv[1 + i], &(color.*c.field))) {
        case level_fault::none:
            break;
        case level_fault::not_an_integer:
            object_error(&x->ob, "setLED: %s argument must be an integer (%s).", c.setled_ordinal,
                         c.name);
            return;
        case level_fault::out_of_range:
            object_error(&x->ob, "setLED: '%s' must be between 0 and 255.", c.name);
            return;
        }
    }
    uint32_t fade_time = 0;
    if (argc == 6 &&
        !ledarray_integer_argument(x, "setLED", &argv[5], "Sixth", "fadeTime in ms", &fade_time))
        return;
    QuorbitReturnCode code = QuorbitLEDArray_setLED(x->handle, address, &color, fade_time);
    if (code != QUORBIT_OK)
        devobj_error(x, code, "setLED failed");
}

// "setLEDs" startAddress endAddress r g b w [r g b w]... [fadeTime]: one
// colour array for the whole range and one library call.
void ledarray_set_leds(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (argc < 3) {
        object_error(&x->ob, "setLEDs: Expected at least 3 arguments: startAddress endAddress [r g "
                             "b w]... [fadeTime]");
        return;
    }
    uint32_t start = 0;
    uint32_t end = 0;
    if (!ledarray_integer_argument(x, "setLEDs", &argv[0], "First", "startAddress", &start) ||
        !ledarray_integer_argument(x, "setLEDs", &argv[1], "Second", "endAddress", &end))
        return;
    const long n = argc - 2;
    long values = n;
    uint32_t fade_time = 0;
    if ((n - 1) % 4 == 0 && n > 4) {
        values = n - 1;
        fade_time = low_32_bits(atom_getlong(&argv[argc - 1]));
    }
    if (values % 4 != 0) {
        object_error(&x->ob, "setLEDs: Color data must be in groups of 4 (r g b w), optionally "
                             "followed by fadeTime.");
        return;
    }
    const long k = values / 4; // 4 bytes per colour: the array is never larger than argc bytes
    const devobj_buffer<t_ledcolor> colors(static_cast<std::size_t>(k));
    if (!colors) {
        object_error(&x->ob, "setLEDs: Memory allocation failed for color array.");
        return;
    }
    if (ledarray_read_colors(x, &argv[2], k, colors.get())) {
        QuorbitReturnCode code = QuorbitLEDArray_setLEDs(x->handle, start, end, colors.get(),
                                                         static_cast<size_t>(k), fade_time);
        if (code != QUORBIT_OK)
            devobj_error(x, code, "setLEDs failed");
    }
}

// "setAnimation" animationID [dictionary] dictname: the animation described
// by the dictionary registered under dictname, held for this one message.
void ledarray_set_animation(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (argc != 2 && argc != 3) {
        object_error(&x->ob,
                     "setAnimation: Expected 2 or 3 arguments: animationID [dictionary] dictname");
        return;
    }
    uint32_t animation = 0;
    if (!ledarray_integer_argument(x, "setAnimation", &argv[0], "First", "animationID", &animation))
        return;
    t_symbol* name = nullptr;
    if (argc == 3) {
        if (argv[1].a_type != A_SYM || argv[1].a_w.w_sym != keys.dictionary) {
            object_error(&x->ob, "setAnimation: Second argument must be the symbol 'dictionary'.");
            return;
        }
        if (argv[2].a_type != A_SYM) {
            object_error(&x->ob,
                         "setAnimation: Third argument must be a symbol (dictionary name).");
            return;
        }
        name = argv[2].a_w.w_sym;
    } else {
        if (argv[1].a_type != A_SYM) {
            object_error(&x->ob,
                         "setAnimation: Second argument must be a symbol (dictionary name).");
            return;
        }
        name = argv[1].a_w.w_sym;
    }
    t_dictionary* d = dictobj_findregistered_retain(name);
    if (!d) {
        object_error(&x->ob, "setAnimation: Dictionary '%s' not found.", name->s_name);
        return;
    }
    ledarray_send_animation(x, static_cast<int32_t>(animation), d);
    dictobj_release(d);
}

// ---- The table ----------------------------------------------------------------

// The LED array's own messages, in registration order, after the common ones.
// "stopAnimation" hands its one integer to the library like a setter does,
// so it is a setter row.
#define DEVOBJ_PREFIX QuorbitLEDArray

constexpr devobj_message ledarray_messages[] = {
    DEVOBJ_GET(PowerEnabled,
               "Replies powerEnabled 1 while the LED supply is switched on, 0 otherwise."),
    DEVOBJ_SET(PowerEnabled, "1 switches the LED supply on, 0 off."),
    DEVOBJ_GET(MaxLEDCount, "Replies maxLEDCount with the most LEDs the array drives."),
    DEVOBJ_GET(MinLEDCount, "Replies minLEDCount with the fewest LEDs the array drives."),
    DEVOBJ_GET(MaxAddress, "Replies maxAddress with the highest LED address."),
    DEVOBJ_GET(MinAddress, "Replies minAddress with the lowest LED address."),
    DEVOBJ_GET(
        MaxAnimationPatternCount,
        "Replies maxAnimationPatternCount with the most colours an animation's pattern may have."),
    DEVOBJ_GET(MinAnimationPatternCount, "Replies minAnimationPatternCount with the fewest colours "
                                         "an animation's pattern may have."),
    DEVOBJ_GET(MaxAnimationID, "Replies maxAnimationID with the highest animation number."),
    DEVOBJ_GET(MinAnimationID, "Replies minAnimationID with the lowest animation number."),
    DEVOBJ_GET(MaxFadeTime, "Replies maxFadeTime with the longest fade time, in milliseconds."),
    DEVOBJ_GET(MinFadeTime, "Replies minFadeTime with the shortest fade time, in milliseconds."),
    DEVOBJ_GET_ENUM(ColorOrder, LEDArrayColorOrder,
                    "Replies colorOrder with the order in which the LEDs take their colour levels, "
                    "a LEDArrayColorOrder name."),
    DEVOBJ_SET_ENUM(ColorOrder, LEDArrayColorOrder,
                    "Sets the order in which the LEDs take their colour levels by a "
                    "LEDArrayColorOrder name, to match the LED strip in use."),
    DEVOBJ_GET(Gamma, "Replies gamma with the gamma correction applied to every level."),
    DEVOBJ_SET(Gamma, "Sets the gamma correction applied to every level, from getMinGamma to "
                      "getMaxGamma; 1 is none."),
    DEVOBJ_GET(MaxGamma, "Replies maxGamma with the highest gamma."),
    DEVOBJ_GET(MinGamma, "Replies minGamma with the lowest gamma."),
    DEVOBJ_GET(Brightness, "Replies brightness with the factor applied to every level, 0 to 1."),
    DEVOBJ_SET(Brightness, "Sets the factor applied to every level, 0 (dark) to 1 (full)."),
    DEVOBJ_GET(MaxBrightness, "Replies maxBrightness with the highest brightness."),
    DEVOBJ_GET(MinBrightness, "Replies minBrightness with the lowest brightness."),
    DEVOBJ_LIST(
        setAnimation, ledarray_set_animation, "animationID [dictionary] dictname",
        "Starts animation animationID from the dictionary dictname: pattern, an array of colours "
        "with r, g, b and w (0 to 255, 0 if left out); startAddress and endAddress; time, ms a "
        "step; animationType, a LEDArrayAnimationType name. Replaces one of that number."),
    DEVOBJ_LIST(setLED, ledarray_set_led, "address r g b [w] [fadeTime]",
                "Sets the LED at address, from getMinAddress to getMaxAddress, to the levels r, g, "
                "b and w, each 0 to 255 (w 0 when left out). With fadeTime, in milliseconds up to "
                "getMaxFadeTime, the LED fades from what it showed; the sixth atom is always the "
                "fade time, so give w to give a fade."),
    DEVOBJ_LIST(setLEDs, ledarray_set_leds, "startAddress endAddress r g b w ... [fadeTime]",
                "Sets the LEDs from startAddress to endAddress to the colours given, four levels r "
                "g b w (0 to 255) each, repeated over the range; a last atom after whole colours "
                "is the fade time, in milliseconds."),
    DEVOBJ_COMMAND(clearLEDs, "Turns every LED off at once."),
    DEVOBJ_VALUE_COMMAND(stopAnimation, animationID,
                         "Stops animation animationID, from getMinAnimationID to "
                         "getMaxAnimationID; the LEDs show their written levels again."),
    DEVOBJ_COMMAND(synchronizeAnimations, "Restarts every running animation together, so that "
                                          "animations of the same time step in step."),
};

} // namespace

DEVOBJ_CHANNEL_TYPE(ledarray_channel_type, ledarray_messages, nullptr, ledarray_look_up_keys)

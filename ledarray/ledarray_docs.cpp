// What the documents say of the LED array class as a whole.
#include "ledarray.h"

namespace {

// These words describe the class for search and grouping. The names here go into ledarray_doc as
// one list, so their order is the order the document generator is handed.
constexpr const char* ledarray_tags[] = {"Quorbit", "hardware", "LED", "lighting"};

// The enumeration is named by its type, while chase below gives a single value as text in
// animationType. The motor class leaves this slot empty, since its enumeration names already stand
// in its message rows.
constexpr const char* ledarray_enumerations[] = {"LEDArrayAnimationType"};

// Steps pair a message as typed with its explanation, and they lean on each other: setAnimation 1
// chase needs the dictionary of that name below, and stopAnimation 1 repeats the same animation
// number. In setLEDs 2 9 0 255 0 0 0 0 0 255, the atoms 2 and 9 are the range and the other eight
// are two colours of four levels, red, green, blue, white. So LED 2 is green, 3 white, 4 green,
// and so on to 9, which is white.
constexpr devobj_help_step ledarray_help[] = {
    {"getAttached", "Is the LED array there? Replies attached 1 once the device has attached."},
    {"getDeviceName", "Read a property: the reply comes out of the left outlet."},
    {"setLED 0 255 0 0", "LED 0 red, at once."},
    {"setLED 1 0 0 255 0 500", "LED 1 blue, fading in over 500 ms (the fade time is the sixth "
                               "atom, after w)."},
    {"setLEDs 2 9 0 255 0 0 0 0 0 255", "LEDs 2 to 9 alternately green and white."},
    {"setBrightness 0.5", "Half brightness for every LED."},
    {"setAnimation 1 chase", "Run animation 1 from the dictionary registered as chase (the dict "
                             "box on the right holds it)."},
    {"stopAnimation 1", "Stop animation 1."},
    {"clearLEDs", "Every LED off."},
};

// The name must stay equal to the one in the setAnimation step and in the animations topic. The
// range 10 to 13 covers four LEDs for a pattern of three colours, and it stays clear of LEDs 0 to
// 9, which the earlier steps set. The text is a raw string, so its line breaks and indentation are
// part of it, which JSON allows between tokens, and the sequence of a closing parenthesis and a
// quote would end it early.
constexpr devobj_help_dict ledarray_dictionaries[] = {
    {"chase", R"({"pattern": [{"r": 255}, {"g": 255}, {"b": 255}], "startAddress": 10,
                  "endAddress": 13, "time": 100,
                  "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"})"},
};

// The third field is one string of names separated by spaces. It mixes whole messages, such as
// clearLEDs, with bare property names, such as Brightness, that carry no get or set.
constexpr devobj_help_topic ledarray_topics[] = {
    {"LEDs", "Set one LED or a range of them, at once or with a fade, and turn them all off.",
     "LED LEDs clearLEDs LEDCount Address FadeTime"},
    {"animations",
     "Animations from the dictionary chase (on the basic tab): start, stop and synchronize them.",
     "Animation stopAnimation synchronizeAnimations AnimationID AnimationPatternCount"},
    {"output", "What every LED shows: the supply, brightness, gamma and colour order.",
     "PowerEnabled Brightness Gamma ColorOrder start stop"},
};

// Fields are filled by position, so a new one must go in at the same place here and in motor_doc.
// The empty braces stand where the motor lists its outputs. The object is const rather than
// constexpr because its first field comes from a call made at run time, so another file's static
// initializer must not count on it being filled already.
const devobj_class_doc ledarray_doc = {
    &ledarray_channel_type(),
    "Drive an addressable RGBW LED array channel of a Quorbit device.",
    "One object opens one LED array channel. setLED and setLEDs set one LED or a range to red, "
    "green, blue and white levels, at once or with a fade; clearLEDs turns them all off. An "
    "animation, described in a host dictionary, scrolls or shuffles a pattern of colours over a "
    "range of LEDs until stopAnimation ends it. Brightness, gamma, colour order and the LED supply "
    "are properties. Every message is one call of the device library; a refusal is posted to the "
    "console with the library's explanation.",
    ledarray_tags,
    {},
    ledarray_help,
    ledarray_enumerations,
    ledarray_dictionaries,
    ledarray_topics,
};

} // namespace

// The reference is to an object with static storage, so the caller neither copies nor frees it.
const devobj_class_doc& ledarray_class_doc() {
    return ledarray_doc;
}

// What the documents say of a class beyond its rows: a class's summary, its
// outputs of its own and the steps of its help patch, and the frame's inlet
// and outlets. Only the document generator reads the class's part; a plug-in
// module links the inlet and outlet texts alone, for its hover texts.
#pragma once

#include <cstddef>
#include <span>

#include "devobj.h"

// A message a class outputs on its main outlet besides the property replies.
struct devobj_output_doc {
    const char* selector;
    const char* description;
    // The messages that answer with it, separated by spaces; NULL for none.
    const char* replies_to = nullptr;
};

// One message box of a help patch: the message as a patch sends it, and the
// comment beside it.
struct devobj_help_step {
    const char* message;
    const char* comment;
};

// A dictionary a help patch holds for its messages to name: its name and its
// contents as JSON.
struct devobj_help_dict {
    const char* name;
    const char* json;
};

// A tab of a help patch after its basic one: its name, a line on what it
// shows, and the message groups it holds, separated by spaces: a message
// without "get" or "set" by its name ("clearLEDs"), any other by what follows
// (the property's getter, setter and bounds together: "Gamma" for getGamma,
// setGamma, getMinGamma and getMaxGamma; "LED" for setLED).
struct devobj_help_topic {
    const char* name;
    const char* comment;
    const char* groups;
};

struct devobj_class_doc {
    const devobj_channel_type* type;
    const char* digest;      // one line
    const char* description; // a paragraph
    std::span<const char* const> tags;
    std::span<const devobj_output_doc> outputs;
    std::span<const devobj_help_step> help; // in the order a new user tries them
    // Enumerations the descriptions name besides those of the class's
    // getters and setters (the LED array's animation types).
    std::span<const char* const> enumerations = {};
    // The dictionaries the help steps name (the LED array's example animation).
    std::span<const devobj_help_dict> dictionaries = {};
    // The help patch's tabs of the class's own messages, after the common
    // ones (devobj_common_help_topics).
    std::span<const devobj_help_topic> topics = {};
};

// The help patch's tabs of the messages every class has.
std::span<const devobj_help_topic> devobj_common_help_topics();
// Help messages with an argument for the common messages whose property the
// device library's tables do not hold.
std::span<const devobj_help_step> devobj_common_help_examples();

// A short description of an inlet or an outlet, counted from the left; NULL
// past the last.
const char* devobj_inlet_description(std::size_t i);
const char* devobj_outlet_description(std::size_t i);

// The class's "assist" method: the description of the inlet or outlet the
// host asks about, empty for one the object does not have.
void devobj_assist(t_devobj* x, void* box, long message, long index, char* text);

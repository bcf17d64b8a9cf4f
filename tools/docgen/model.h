// The document generator's view of a class: what it registers and what each
// part of it does, read from the same tables the plug-in registers from.
#pragma once

#include <string>
#include <vector>

#include "devobj_docs.h"

namespace docgen {

// One atom a message takes, as the reference pages list it.
struct Argument {
    std::string name;      // "address"; "..." for any number more of the one before
    std::string type;      // "long", "float" or "symbol"
    bool optional = false; // may be left out ("[w]")
};

struct Message {
    std::string name;
    std::vector<std::string> types; // "long", "float", "symbol" or "list", one per type code
    std::string arguments;          // the arguments' names as a patch writes them; empty for none
    std::vector<Argument> atoms;    // the arguments one by one, a list's included
    std::string description;
    std::string reply;       // the reply's selector; empty for a message that replies nothing
    std::string reply_type;  // the reply's atom type, "list" for a list of longs
    std::string enumeration; // the enumeration a getter replies or a setter takes
};

struct Attribute {
    std::string name;
    std::string type; // as declared
    std::string label;
    std::string style;
    std::string description;
    bool visible = true;
};

struct CreationArgument {
    std::string name; // "serialnumber=N"
    std::string description;
};

struct Class {
    std::string name;
    std::string digest;
    std::string description;
    std::vector<std::string> tags;
    std::vector<CreationArgument> arguments;
    std::vector<Message> messages; // in registration order
    std::vector<Attribute> attributes;
    std::vector<devobj_output_doc> outputs;
    std::vector<std::string> inlets;
    std::vector<std::string> outlets;
    std::vector<devobj_help_step> help;
    std::vector<devobj_help_dict> dictionaries;
    // The help patch's tabs after the basic one: the common ones, then the class's.
    std::vector<devobj_help_topic> topics;
    // Help messages that give a message its arguments: the help steps, then
    // the frame's examples for common messages.
    std::vector<devobj_help_step> examples;
    // The messages by group, in registration order: a property's getter and
    // setter (getX, setX) form one group, any other message one of its own.
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> see_also;
    // Every enumeration the page names, with its value names, in order of first mention.
    std::vector<std::pair<std::string, std::vector<std::string>>> enumerations;
};

// The three classes, in the order of the package.
std::vector<Class> classes();

// The group a message belongs to: its property for a getter or setter
// ("getHubPort" and "setHubPort" give "HubPort"), else the message itself.
std::string message_group(const std::string& message);

// The first sentence of a description, for a one-line digest, cut at a word
// to at most digest_limit bytes, as the host's reference writer cuts them.
inline constexpr std::size_t digest_limit = 256;
std::string first_sentence(const std::string& text);

// The reference page states the package version it was written for.
std::string maxref_xml(const Class& c, const std::string& version);
std::string markdown(const Class& c);
std::string maxhelp_json(const Class& c);
// The packages the build installs, and each one's package-info.json.
std::vector<std::string> package_names();
std::string package_info_json(const std::string& package, const std::string& version);

} // namespace docgen

// Builds each class's model from the frame's tables and the plug-in's own.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>

#include "host_control.h"
#include "model.h"
#include "quorbit_class_docs.h"

namespace docgen {

namespace {

// The documents' word for an argument type code.
std::string type_name(short code) {
    const char* word = qhost::type_word(code);
    return word ? word : "unknown";
}

// The name of a property from its setter's name, formed as its getter's reply
// selector is: "setVelocityLimit" gives "velocityLimit", "setIOMode" "IOMode".
std::string property_name(const std::string& message) {
    // The buffer has the size the frame sets for selectors, and the name is copied into a string
    // on return.
    char name[DEVOBJ_SELECTOR_SIZE];
    devobj_reply_selector(message.c_str(), name);
    return name;
}

// The value names of an enumeration, as the library gives them.
std::vector<std::string> enumeration_values(const std::string& type) {
    // Each value from 0 to 1023 is tried and those without a name are skipped, so gaps in the
    // numbering do no harm. A name for a negative value or one above 1023 would not be listed.
    std::vector<std::string> names;
    for (int32_t v = 0; v < 1024; v++)
        if (const char* name = Quorbit_enumString(type.c_str(), v))
            names.emplace_back(name);
    return names;
}

// The type of a list's argument, from its name: a text ("packetString",
// "dictname", the word "dictionary") is a symbol, anything else a long.
std::string argument_type(std::string_view name) {
    // Only the name's letters are lowered before comparing, so the ending passed in must be
    // lowercase already: "packetString" matches "string".
    auto ends_with = [&](std::string_view end) {
        if (name.size() < end.size())
            return false;
        for (std::size_t i = 0; i < end.size(); i++)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) !=
                end[i])
                return false;
        return true;
    };
    return name == "dictionary" || ends_with("string") || ends_with("name") ? "symbol" : "long";
}

// The atoms of a list message from the names a patch writes: "[w]" is
// optional, "..." any number more of the atom before it (optional too), and
// "[byte ...]" none or more.
std::vector<Argument> list_arguments(const std::string& names) {
    // For "address [byte ...]" this gives address as a required long, then byte and "..." as
    // optional longs. The bracket flag carries the optional state from one word to the next until
    // a word ends with "]".
    std::vector<Argument> atoms;
    std::istringstream words(names);
    bool bracket = false;
    for (std::string w; words >> w;) {
        // Taken before the closing bracket clears the flag, so the last word inside the brackets
        // is still optional.
        bool optional = bracket;
        if (w.starts_with("[")) {
            w.erase(0, 1);
            optional = bracket = true;
        }
        if (w.ends_with("]")) {
            w.pop_back();
            bracket = false;
        }
        // The repeat mark takes the type of the atom before it, or long when it comes first, and
        // is optional even outside brackets.
        if (w == "...")
            atoms.push_back({"...", atoms.empty() ? "long" : atoms.back().type, true});
        else
            atoms.push_back({w, argument_type(w), optional});
    }
    return atoms;
}

// Appends one Message for each row, in table order. Each row needs a form, whose type list ends
// with A_NOTHING.
void add_messages(std::vector<Message>& out, std::span<const devobj_message> table) {
    for (const devobj_message& row : table) {
        Message m;
        m.name = row.name;
        for (const short* t = row.form->types; *t != A_NOTHING; t++)
            m.types.push_back(type_name(*t));
        m.description = row.description ? row.description : "";
        // The row's own text wins. Otherwise a setter with one argument is given its property's
        // name, as "velocityLimit" for setVelocityLimit, other messages with arguments get
        // "value", and a message without arguments keeps an empty text.
        if (row.arguments)
            m.arguments = row.arguments;
        else if (m.types.size() == 1 && m.name.starts_with("set"))
            m.arguments = property_name(m.name);
        else if (!m.types.empty())
            m.arguments = "value";
        // Only a message whose single type is "list" has its text split into atoms; otherwise each
        // type becomes a required atom named by the whole text.
        if (m.types == std::vector<std::string>{"list"})
            m.atoms = list_arguments(m.arguments);
        else
            for (const std::string& type : m.types)
                m.atoms.push_back({m.arguments, type, false});
        if (row.form->reply_type) {
            char reply[DEVOBJ_SELECTOR_SIZE];
            devobj_reply_selector(row.name, reply);
            m.reply = reply;
            m.reply_type = row.form->reply_type;
        }
        if (row.form->enumeration)
            m.enumeration = row.form->enumeration;
        out.push_back(std::move(m));
    }
}

// A setter of an enumerated property takes a name of the enumeration its
// getter replies.
void link_setter_enumerations(std::vector<Message>& messages) {
    // The getter's name is "get" plus the setter's name from its fourth character, so setGamma
    // looks for getGamma. The whole list must be filled first, since the getter may come after the
    // setter. Without a matching getter the enumeration stays empty.
    for (Message& m : messages) {
        if (m.enumeration.empty() && m.name.starts_with("set") &&
            m.types == std::vector<std::string>{"symbol"}) {
            std::string getter = "get";
            getter.append(m.name, 3);
            for (const Message& g : messages)
                if (g.name == getter)
                    m.enumeration = g.enumeration;
        }
    }
}

Class build(const devobj_class_doc& doc) {
    Class c;
    c.name = doc.type->class_name;
    c.digest = doc.digest;
    c.description = doc.description;
    c.tags.assign(doc.tags.begin(), doc.tags.end());

    for (const devobj_attr& a : devobj_addressing_attr_table()) {
        Attribute attr;
        attr.name = a.name;
        attr.type = "long";
        attr.label = a.label ? a.label : "";
        attr.style = a.style ? a.style : "";
        attr.description = a.description;
        attr.visible = a.setter != nullptr;
        c.attributes.push_back(std::move(attr));
    }
    for (std::size_t i = 0; const char* prefix = devobj_creation_argument(i); i++) {
        CreationArgument arg;
        arg.name = std::string(prefix) + "N";
        const std::string attribute(prefix, std::string_view(prefix).size() - 1);
        for (const Attribute& a : c.attributes)
            if (a.name == attribute)
                arg.description = "Sets the attribute " + attribute +
                                  " before the channel opens. " + a.description;
        c.arguments.push_back(std::move(arg));
    }

    add_messages(c.messages, devobj_common_messages());
    add_messages(c.messages, devobj_run_messages());
    add_messages(c.messages, doc.type->messages);
    link_setter_enumerations(c.messages);

    c.outputs.assign(doc.outputs.begin(), doc.outputs.end());
    // The messages a class output answers have it as their reply.
    for (const devobj_output_doc& o : c.outputs) {
        std::istringstream names(o.replies_to ? o.replies_to : "");
        for (std::string name; names >> name;)
            for (Message& m : c.messages)
                if (m.name == name) {
                    m.reply = o.selector;
                    m.reply_type = "list";
                }
    }
    for (std::size_t i = 0; const char* text = devobj_inlet_description(i); i++)
        c.inlets.emplace_back(text);
    for (std::size_t i = 0; const char* text = devobj_outlet_description(i); i++)
        c.outlets.emplace_back(text);
    c.help.assign(doc.help.begin(), doc.help.end());
    c.dictionaries.assign(doc.dictionaries.begin(), doc.dictionaries.end());
    for (const auto& topics : {devobj_common_help_topics(), doc.topics})
        c.topics.insert(c.topics.end(), topics.begin(), topics.end());
    c.examples = c.help;
    for (const devobj_help_step& e : devobj_common_help_examples())
        c.examples.push_back(e);
    std::vector<std::string> keys;
    for (const Message& m : c.messages) {
        const std::string key = message_group(m.name);
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            c.groups.push_back({m.name});
        } else {
            c.groups[static_cast<std::size_t>(at - keys.begin())].push_back(m.name);
        }
    }

    std::vector<std::string> named;
    for (const Message& m : c.messages)
        if (!m.enumeration.empty())
            named.push_back(m.enumeration);
    named.insert(named.end(), doc.enumerations.begin(), doc.enumerations.end());
    for (const std::string& type : named) {
        bool known = false;
        for (const auto& e : c.enumerations)
            known = known || e.first == type;
        if (!known)
            c.enumerations.emplace_back(type, enumeration_values(type));
    }
    return c;
}

} // namespace

std::vector<Class> classes() {
    std::vector<Class> all;
    for (const auto class_doc : quorbit_class_docs)
        all.push_back(build(class_doc()));
    // A second pass, because each class refers to the others and so all must be built first.
    // Classes are told apart by name.
    for (Class& c : all)
        for (const Class& other : all)
            if (other.name != c.name)
                c.see_also.push_back(other.name);
    return all;
}

std::string message_group(const std::string& message) {
    // The uppercase test keeps a word that merely starts with these letters whole: "getGamma"
    // gives "Gamma", but "settle" stays "settle". The cast is needed because isupper is undefined
    // for negative char values.
    if (message.size() > 3 && (message.starts_with("get") || message.starts_with("set")) &&
        std::isupper(static_cast<unsigned char>(message[3])))
        return message.substr(3);
    return message;
}

std::string first_sentence(const std::string& text) {
    const std::size_t end = text.find(". ");
    std::string sentence = end == std::string::npos ? text : text.substr(0, end + 1);
    if (sentence.size() > digest_limit) {
        // Cut at a space, so that no word (and no UTF-8 sequence) is split.
        const std::size_t space = sentence.rfind(' ', digest_limit - 3);
        sentence = sentence.substr(0, space == std::string::npos ? 0 : space) + "...";
    }
    return sentence;
}

} // namespace docgen

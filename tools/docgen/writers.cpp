// The documents of a class: its reference page in the host's XML format, its
// Markdown page and its help patch; and the package's description.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <utility>

#include "model.h"
#include "xml_text.h"

namespace docgen {

namespace {

// The package everything is installed in: the host's module name of the
// reference pages; and the author they name (both from CMakeLists.txt).
constexpr const char* package_name = QUORBIT_PACKAGE_NAME;
constexpr const char* package_author = QUORBIT_AUTHOR;
// Where the host's object browser files the three objects.
constexpr const char* object_category = "Quorbit Devices";

// The result is used both inside quoted attribute values and as element text, so it has to be
// valid in either place.
std::string xml_escape(std::string_view text) {
    return qsim::xml_text(text, true);
}

// For prose outside code spans. Names set between backticks are written without it, because a
// backslash inside a code span would show on the page. Line breaks pass through unchanged, so a
// text meant for a table cell has to be a single line.
std::string markdown_escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // A bar would end the table cell, an asterisk could start emphasis and a "<" an HTML tag.
        // The backslash is escaped too, or one already in the text would act on the character
        // after it: "a|b" becomes "a\|b".
        if (ch == '|' || ch == '\\' || ch == '*' || ch == '<')
            out += '\\';
        out += ch;
    }
    return out;
}

// The type of a message argument as the host's reference pages name it.
std::string reference_type(const std::string& type) {
    // Only "long" has another name here; "float" and "symbol" pass through. Attribute types do not
    // come this way and keep their declared name, so an attribute's "long" stays "long".
    return type == "long" ? "int" : type;
}

// A message's description with its reply and the names of every
// enumeration it takes, replies or mentions spelled out.
std::string full_description(const Class& c, const Message& m) {
    // Starts from a copy and appends to it, so the caller can still take the digest from the bare
    // description. A reply "HubPort" of type "long" adds " Reply: HubPort with one long."; a
    // message without a reply adds nothing.
    std::string text = m.description;
    if (m.reply_type == "list")
        text += " Reply: " + m.reply + " with a list of longs.";
    else if (!m.reply.empty())
        text += " Reply: " + m.reply + " with one " + m.reply_type + ".";
    // Goes through the class's enumerations and not the message's words, so the names come in the
    // same order on every message. An enumeration counts as mentioned when its name occurs
    // anywhere in the description, even inside a longer word.
    for (const auto& [type, names] : c.enumerations) {
        if (type != m.enumeration && m.description.find(type) == std::string::npos)
            continue;
        text += " " + type + ":";
        // The first name follows the colon after a space, later ones after a comma: an enumeration
        // Mode with OFF and ON gives " Mode: OFF, ON."
        for (std::size_t i = 0; i < names.size(); i++)
            text += (i ? ", " : " ") + names[i];
        text += ".";
    }
    return text;
}

// Whether the frame's common messages reply the enumeration: its names are
// the device library's classes and devices, which grow with the library.
bool common_enumeration(const std::string& type) {
    for (const devobj_message& m : devobj_common_messages())
        if (m.form->enumeration && type == m.form->enumeration)
            return true;
    return false;
}

} // namespace

std::string maxref_xml(const Class& c, const std::string& version) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
    x << "<!-- Written by quorbit-docgen from the plug-in's message table. -->\n";
    x << "<c74object name=\"" << xml_escape(c.name) << "\" module=\"" << package_name
      << "\" category=\"" << object_category << "\">\n";
    x << "  <digest>" << xml_escape(c.digest) << "</digest>\n";
    x << "  <description>" << xml_escape(c.description) << "</description>\n";
    x << "  <metadatalist>\n";
    x << "    <metadata name=\"author\">" << xml_escape(package_author) << "</metadata>\n";
    x << "    <metadata name=\"version\">" << xml_escape(version) << "</metadata>\n";
    for (const std::string& tag : c.tags)
        x << "    <metadata name=\"tag\">" << xml_escape(tag) << "</metadata>\n";
    x << "  </metadatalist>\n";

    x << "  <objarglist>\n";
    for (const CreationArgument& a : c.arguments) {
        x << "    <objarg name=\"" << xml_escape(a.name) << "\" optional=\"1\" type=\"symbol\">\n";
        x << "      <digest>" << xml_escape(first_sentence(a.description)) << "</digest>\n";
        x << "      <description>" << xml_escape(a.description) << "</description>\n";
        x << "    </objarg>\n";
    }
    x << "  </objarglist>\n";

    x << "  <methodlist>\n";
    for (const Message& m : c.messages) {
        x << "    <method name=\"" << xml_escape(m.name) << "\">\n";
        x << "      <arglist>\n";
        for (const Argument& a : m.atoms)
            x << "        <arg name=\"" << xml_escape(a.name) << "\" type=\""
              << reference_type(a.type) << "\" optional=\"" << (a.optional ? 1 : 0) << "\" />\n";
        x << "      </arglist>\n";
        x << "      <digest>" << xml_escape(first_sentence(m.description)) << "</digest>\n";
        x << "      <description>" << xml_escape(full_description(c, m)) << "</description>\n";
        x << "    </method>\n";
    }
    x << "  </methodlist>\n";

    x << "  <attributelist>\n";
    for (const Attribute& a : c.attributes) {
        // An attribute registered invisible stays out, as the host's own pages leave it.
        if (!a.visible)
            continue;
        x << "    <attribute name=\"" << xml_escape(a.name) << "\" get=\"1\" set=\"1\" type=\""
          << a.type << "\" size=\"1\">\n";
        x << "      <digest>" << xml_escape(first_sentence(a.description)) << "</digest>\n";
        x << "      <description>" << xml_escape(a.description) << "</description>\n";
        x << "      <attributelist>\n";
        if (!a.label.empty())
            x << "        <attribute name=\"label\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
                 "value=\""
              << xml_escape(a.label) << "\" />\n";
        if (!a.style.empty())
            x << "        <attribute name=\"style\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
                 "value=\""
              << xml_escape(a.style) << "\" />\n";
        x << "        <attribute name=\"category\" get=\"1\" set=\"1\" type=\"symbol\" "
             "size=\"1\" value=\"Addressing\" />\n";
        x << "      </attributelist>\n";
        x << "    </attribute>\n";
    }
    x << "  </attributelist>\n";

    x << "  <inletlist>\n";
    for (std::size_t i = 0; i < c.inlets.size(); i++) {
        x << "    <inlet id=\"" << i << "\" type=\"message\">\n";
        x << "      <digest>" << xml_escape(first_sentence(c.inlets[i])) << "</digest>\n";
        x << "      <description>" << xml_escape(c.inlets[i]) << "</description>\n";
        x << "    </inlet>\n";
    }
    x << "  </inletlist>\n";

    x << "  <outletlist>\n";
    for (std::size_t i = 0; i < c.outlets.size(); i++) {
        x << "    <outlet id=\"" << i << "\" type=\"message\">\n";
        x << "      <digest>" << xml_escape(first_sentence(c.outlets[i])) << "</digest>\n";
        std::string description = c.outlets[i];
        if (i == 0)
            for (const devobj_output_doc& o : c.outputs)
                description.append(" ").append(o.description);
        x << "      <description>" << xml_escape(description) << "</description>\n";
        x << "    </outlet>\n";
    }
    x << "  </outletlist>\n";

    x << "  <seealsolist>\n";
    for (const std::string& other : c.see_also)
        x << "    <seealso name=\"" << xml_escape(other) << "\" />\n";
    x << "  </seealsolist>\n";
    x << "</c74object>\n";
    return x.str();
}

std::string markdown(const Class& c) {
    std::ostringstream md;
    md << "<!-- Written by quorbit-docgen from the plug-in's message table: edit the table, not "
          "this page. -->\n\n";
    md << "# " << c.name << "\n\n";
    md << markdown_escape(c.digest) << "\n\n";
    md << markdown_escape(c.description) << "\n\n";

    md << "## Creation arguments\n\n";
    md << "| argument | what it gives |\n|---|---|\n";
    for (const CreationArgument& a : c.arguments)
        md << "| `" << a.name << "` | " << markdown_escape(a.description) << " |\n";
    md << "\nAttribute arguments (`@hubport 1`) follow the creation arguments.\n\n";

    md << "## Messages\n\n";
    md << "In registration order. A getter replies on the left outlet with its reply selector and "
          "one atom; a setter replies nothing. A refusal is posted to the console.\n\n";
    md << "| message | arguments | reply | description |\n|---|---|---|---|\n";
    for (const Message& m : c.messages) {
        md << "| `" << m.name << "` | ";
        for (std::size_t i = 0; i < m.atoms.size(); i++) {
            const Argument& a = m.atoms[i];
            md << (i ? ", `" : "`") << (a.optional && a.name != "..." ? "[" + a.name + "]" : a.name)
               << "` (" << a.type << ")";
        }
        md << " | ";
        if (m.reply_type == "list")
            md << "`" << m.reply << "` list of longs";
        else if (!m.reply.empty())
            md << "`" << m.reply << "` " << m.reply_type;
        md << " | " << markdown_escape(m.description) << " |\n";
    }
    md << "\n";

    md << "## Inlets\n\n";
    md << "| inlet | what goes in |\n|---|---|\n";
    for (std::size_t i = 0; i < c.inlets.size(); i++)
        md << "| " << i << " | " << markdown_escape(c.inlets[i]) << " |\n";
    md << "\n";

    md << "## Outlets\n\n";
    md << "| outlet | what comes out |\n|---|---|\n";
    for (std::size_t i = 0; i < c.outlets.size(); i++)
        md << "| " << i << " | " << markdown_escape(c.outlets[i]) << " |\n";
    md << "\n";
    if (!c.outputs.empty()) {
        md << "Besides the property replies, the left outlet sends:\n\n";
        for (const devobj_output_doc& o : c.outputs)
            md << "- `" << o.selector << "`: " << markdown_escape(o.description) << "\n";
        md << "\n";
    }

    md << "## Attributes\n\n";
    md << "| attribute | type | label | style | description |\n|---|---|---|---|---|\n";
    for (const Attribute& a : c.attributes)
        md << "| `" << a.name << "` | " << a.type << " | " << markdown_escape(a.label) << " | "
           << a.style << " | " << markdown_escape(a.description) << " |\n";
    md << "\n";

    md << "## Enumerations\n\n";
    md << "The names an enumerated message takes or replies, in increasing order of value.\n\n";
    // The page lists its class's own enumerations; the common ones it names
    // only, so that a class added to the package leaves the other pages as
    // they are.
    std::string common;
    bool table = false;
    for (const auto& [type, names] : c.enumerations) {
        if (common_enumeration(type)) {
            common += (common.empty() ? "" : ", ") + type;
            continue;
        }
        if (!std::exchange(table, true))
            md << "| enumeration | names |\n|---|---|\n";
        md << "| " << type << " |";
        for (std::size_t i = 0; i < names.size(); i++)
            md << (i ? ", `" : " `") << names[i] << "`";
        md << " |\n";
    }
    if (table)
        md << "\n";
    if (!common.empty())
        md << "The common getters reply names of " << common
           << ": the device library has one for each channel class, device class and device it "
              "knows (`sim enum DeviceID` in quorbit-sim lists those of the simulated "
              "library).\n\n";

    md << "## See also\n\n";
    md << "The other classes of the package, in the [README](../../README.md).\n";
    return md.str();
}

} // namespace docgen

// The documents of a class: its reference page in the host's XML format, its
// Markdown page and its help patch; and the package's description.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "model.h"
#include "xml_text.h"

namespace docgen {

namespace {

// The package everything is installed in: the host's module name of the
// reference pages and the package's name.
constexpr const char* package_name = "Quorbit";
// Goes into both the reference pages' metadata and the package description, so the two agree from
// this one place.
constexpr const char* package_author = "The Quorbit plug-ins developers";
// Written by hand and not built from the class tables: a class added or removed in classes() needs
// this text changed too.
constexpr const char* package_description =
    "Three objects that give a patch one channel each of a Quorbit device: a motor position "
    "controller, an addressable RGBW LED array and an SPI and I2C data adapter.";
// Only the package description reads this. The help patch writes its own major 8 and minor 0 under
// "appversion", so a new minimum has to be entered there as well.
constexpr const char* host_version_min = "8.0";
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

} // namespace

// Writes the page as text from top to bottom, so the order of the statements is the order of the
// elements. A section without entries still gets its opening and closing tags. Types and the
// package constants are written unescaped and so must stay free of XML's special characters.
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
        // An argument such as "serialnumber=N" is one atom, key and value together, hence the type
        // symbol even where the value is a number.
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
        // Uses the atoms and not the arguments string, so that the elements of a list are each
        // described with their own type. A message without atoms leaves an empty arglist.
        for (const Argument& a : m.atoms)
            x << "        <arg name=\"" << xml_escape(a.name) << "\" type=\""
              << reference_type(a.type) << "\" optional=\"" << (a.optional ? 1 : 0) << "\" />\n";
        x << "      </arglist>\n";
        x << "      <digest>" << xml_escape(first_sentence(m.description)) << "</digest>\n";
        // Only the description gets the reply and the enumeration names; the digest above stays
        // the first sentence of the table's own text.
        x << "      <description>" << xml_escape(full_description(c, m)) << "</description>\n";
        x << "    </method>\n";
    }
    x << "  </methodlist>\n";

    x << "  <attributelist>\n";
    for (const Attribute& a : c.attributes) {
        x << "    <attribute name=\"" << xml_escape(a.name) << "\" get=\"1\" set=\"1\" type=\""
          << a.type << "\" size=\"1\">\n";
        x << "      <digest>" << xml_escape(first_sentence(a.description)) << "</digest>\n";
        x << "      <description>" << xml_escape(a.description) << "</description>\n";
        // This inner list describes the attribute itself, how the host labels, styles and files
        // it. Label and style are left out when empty, so that no empty value is declared.
        x << "      <attributelist>\n";
        if (!a.label.empty())
            x << "        <attribute name=\"label\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
                 "value=\""
              << xml_escape(a.label) << "\" />\n";
        if (!a.style.empty())
            x << "        <attribute name=\"style\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
                 "value=\""
              << xml_escape(a.style) << "\" />\n";
        // A visible attribute is filed under the one category "Addressing", whatever it is for; a
        // hidden one gets the invisible flag in place of a category.
        if (a.visible)
            x << "        <attribute name=\"category\" get=\"1\" set=\"1\" type=\"symbol\" "
                 "size=\"1\" value=\"Addressing\" />\n";
        else
            x << "        <attribute name=\"invisible\" get=\"1\" set=\"1\" type=\"long\" "
                 "size=\"1\" value=\"1\" />\n";
        x << "      </attributelist>\n";
        x << "    </attribute>\n";
    }
    x << "  </attributelist>\n";

    x << "  <inletlist>\n";
    // The id is the position in the vector, counted from 0, so c.inlets has to be in the order of
    // the object's inlets.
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
        // Property replies and events leave by the first outlet, so the outputs' descriptions are
        // joined to its text, each after a space. The digest was taken before this and stays
        // short.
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

// Builds the page from the same Class as the reference page, but sets out replies, enumerations
// and outputs in columns and sections of their own instead of adding them to the descriptions.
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
            // An optional argument "w" of type long appears as `[w]` (long). "..." gets no
            // brackets, since it already stands for any number more. From the second argument on,
            // a comma comes first.
            md << (i ? ", `" : "`") << (a.optional && a.name != "..." ? "[" + a.name + "]" : a.name)
               << "` (" << a.type << ")";
        }
        md << " | ";
        // The list case has to be tested first, as a list also has a reply selector and would
        // otherwise read as a single atom. A message that replies nothing leaves the cell empty.
        if (m.reply_type == "list")
            md << "`" << m.reply << "` list of longs";
        else if (!m.reply.empty())
            md << "`" << m.reply << "` " << m.reply_type;
        // The plain description is enough here: the reply has its own column and the enumeration
        // names are in the table further down.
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
    // Left out as a whole when the class sends nothing but replies, so that the introducing
    // sentence never stands without a list.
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
    md << "| enumeration | names |\n|---|---|\n";
    for (const auto& [type, names] : c.enumerations) {
        md << "| " << type << " |";
        for (std::size_t i = 0; i < names.size(); i++)
            md << (i ? ", `" : " `") << names[i] << "`";
        md << " |\n";
    }
    md << "\n";

    md << "## See also\n\n";
    // The links are relative: each class's page has to lie in the same directory and be called
    // after the class, with ".md" added.
    for (const std::string& other : c.see_also)
        md << "- [" << other << "](" << other << ".md)\n";
    return md.str();
}

// Lays the patch out in two columns, each with its own running height: side for the right one, y
// for the left one. Boxes that send to the object are collected in feeders and wired at the end.
// Coordinates are computed here, so a box added to a column must also advance that column's
// height.
std::string maxhelp_json(const Class& c) {
    using nlohmann::ordered_json;
    // Made as arrays from the start, since a default JSON value is null. The ordered type keeps
    // keys as inserted, where the plain one would sort them, so the file comes out in a stable,
    // readable order.
    ordered_json boxes = ordered_json::array();
    ordered_json lines = ordered_json::array();
    // Ids follow the order of creation, "obj-1" first. A box inserted early renumbers the ones
    // after it, so wiring has to use the returned ids and never a fixed one.
    int next_id = 1;
    // Takes the box by value because it adds the id and the rectangle to it, and returns the id
    // for connect.
    auto add = [&](ordered_json box, double x, double y, double width, double height) {
        std::string id = "obj-" + std::to_string(next_id++);
        box["id"] = id;
        box["patching_rect"] = {x, y, width, height};
        boxes.push_back({{"box", box}});
        return id;
    };
    auto add_box = [&](const char* maxclass, const std::string& text, double x, double y,
                       double width, int inlets, int outlets, double height = 22.0) {
        ordered_json box = {
            {"maxclass", maxclass}, {"text", text}, {"numinlets", inlets}, {"numoutlets", outlets}};
        // One empty type name per outlet, so two outlets give ["", ""]. Boxes without outlets,
        // such as comments, do not get the key.
        if (outlets > 0)
            box["outlettype"] = ordered_json(std::vector<std::string>(outlets, ""));
        return add(box, x, y, width, height);
    };
    auto connect = [&](const std::string& from, int outlet, const std::string& to, int inlet) {
        lines.push_back(
            {{"patchline", {{"source", {from, outlet}}, {"destination", {to, inlet}}}}});
    };
    // An estimate from the number of bytes, not a measured width: "getHubPort" has 10, which gives
    // 20 + 70 = 90.
    auto width_of = [](const std::string& text) {
        return 20.0 + 7.0 * static_cast<double>(text.size());
    };
    // Without a space, find gives npos and substr returns the whole text. The group loop relies on
    // this: a step equal to its first word has no arguments.
    auto first_word = [](const std::string& text) { return text.substr(0, text.find(' ')); };

    // What the class is, then the object with its attributes and the
    // dictionaries its messages name on the right, the first steps and every
    // message group on the left.
    add_box("comment", c.name + ": " + c.digest, 20, 15, 1060, 1, 0);
    // The extra height lets the text wrap. It ends at 40 + 80 = 120, above the 140 where both
    // columns start.
    add_box("comment", c.description, 20, 40, 1060, 1, 0, 80.0);
    const double right = 760;
    double side = 140;
    std::vector<std::string> feeders; // every box wired to the object's inlet
    add_box("comment", "Addressing attributes (saved with the patch):", right, side, 320, 1, 0);
    side += 25;
    for (const Attribute& a : c.attributes) {
        ordered_json box = {{"maxclass", "attrui"},
                            {"attr", a.name},
                            {"numinlets", 1},
                            {"numoutlets", 1},
                            {"outlettype", {""}}};
        // Only remembered here, since the object's box does not exist yet and has no id to connect
        // to.
        feeders.push_back(add(box, right, side, 220, 22));
        side += 27;
    }
    for (const devobj_help_dict& d : c.dictionaries) {
        side += 10;
        // The contents are embedded in the patch, so the message that names the dictionary finds
        // it filled. The box is not wired, as the message refers to it by name. parse throws on
        // malformed JSON, and then no patch is produced.
        ordered_json box = {{"maxclass", "newobj"},
                            {"text", std::string("dict ") + d.name + " @embed 1"},
                            {"numinlets", 2},
                            {"numoutlets", 4},
                            {"outlettype", {"dictionary", "", "", ""}},
                            {"saved_object_attributes", {{"embed", 1}}},
                            {"data", ordered_json::parse(d.json)}};
        add(box, right, side, 160, 22);
        add_box("comment", std::string("The dictionary ") + d.name + " that a message names.",
                right + 170, side, 160, 1, 0, 36.0);
        side += 45;
    }
    side += 20;
    // The counts of one inlet and two outlets are fixed here and not taken from c.inlets and
    // c.outlets; they have to change together with the classes, as does the wiring of the two
    // print boxes below.
    const std::string object = add_box("newobj", c.name, right, side, width_of(c.name), 1, 2);
    side += 50;
    const std::string replies = add_box("newobj", "print " + c.name, right, side, 150, 1, 0);
    const std::string errors =
        add_box("newobj", "print " + c.name + "-errors", right + 160, side, 160, 1, 0);
    add_box("comment", "Replies and events on the left, device errors on the right.", right,
            side + 30, 320, 1, 0, 36.0);
    connect(object, 0, replies, 0);
    connect(object, 1, errors, 0);

    double y = 140;
    add_box("comment", "First steps: click each message in turn.", 20, y, 700, 1, 0);
    y += 25;
    for (const devobj_help_step& step : c.help) {
        // The comment starts at 300, so a step of up to 37 characters fits beside it: 20 + 20 + 7
        // * 37 = 299.
        feeders.push_back(add_box("message", step.message, 20, y, width_of(step.message), 2, 1));
        add_box("comment", step.comment, 300, y, 440, 1, 0);
        y += 30;
    }
    // Every group: its messages that take no argument, and the first step
    // that gives a message of the group its arguments.
    y += 15;
    add_box("comment",
            "Every message, by group (a property's getter and setter together; see the reference "
            "for each one's arguments):",
            20, y, 700, 1, 0);
    y += 25;
    for (const std::vector<std::string>& group : c.groups) {
        std::vector<std::string> texts;
        // Follows the group's own order, so a getter registered before its setter is shown first.
        for (const std::string& name : group) {
            for (const Message& m : c.messages)
                if (m.name == name && m.atoms.empty())
                    texts.push_back(name);
        }
        // Tells afterwards whether a help step was added. For HubPort, "getHubPort" makes plain 1;
        // a step "setHubPort 2" raises the size to 2 and the enumeration names are skipped. That
        // fallback looks only at the group's last message, so a group must not be empty and its
        // setter has to come last.
        const std::size_t plain = texts.size();
        for (const devobj_help_step& step : c.help)
            if (std::find(group.begin(), group.end(), first_word(step.message)) != group.end() &&
                std::string(step.message) != first_word(step.message)) {
                // Steps without arguments were ruled out by the condition, as their message is
                // already in texts and would appear twice.
                texts.push_back(step.message);
                break;
            }
        // Without such a step, a setter of an enumeration shows each of its
        // names, so that a click sets one.
        for (const Message& m : c.messages)
            if (texts.size() == plain && m.name == group.back() && m.name.starts_with("set") &&
                !m.enumeration.empty())
                for (const auto& [type, names] : c.enumerations)
                    if (type == m.enumeration)
                        for (const std::string& name : names)
                            texts.push_back(m.name + " " + name);
        // Each group starts a new row. The test x > 20 below keeps a message wider than the column
        // on the row it is on, where moving it would only leave a blank row. At x = 600 a
        // 20-character message is 160 wide and would end at 760, past 740, so it wraps.
        double x = 20;
        for (const std::string& text : texts) {
            // A group wider than the left column goes on over more rows.
            if (x > 20 && x + width_of(text) > right - 20) {
                x = 20;
                y += 27;
            }
            feeders.push_back(add_box("message", text, x, y, width_of(text), 2, 1));
            x += width_of(text) + 10;
        }
        y += 27;
    }
    // Runs after both columns are complete, so attributes, first steps and group messages are all
    // wired to the one inlet in the order they were added.
    for (const std::string& f : feeders)
        connect(f, 0, object, 0);

    // The window's height follows the longer column: y = 500 and side = 620 give 680. Its width of
    // 1100 leaves 20 beside the widest boxes, which end at 1080.
    ordered_json patcher = {
        {"fileversion", 1},
        {"appversion",
         {{"major", 8}, {"minor", 0}, {"revision", 0}, {"architecture", "x64"}, {"modernui", 1}}},
        {"classnamespace", "box"},
        {"rect", {100.0, 100.0, 1100.0, std::max(y, side) + 60}},
        {"boxes", boxes},
        {"lines", lines}};
    // One tab per level and a final newline. dump throws on text that is not valid UTF-8, so the
    // tables have to be in that encoding.
    return ordered_json{{"patcher", patcher}}.dump(1, '\t') + "\n";
}

// Takes only the version from the caller; the rest is fixed here, so a new platform or tag is
// added in this function.
std::string package_info_json(const std::string& version) {
    nlohmann::ordered_json info = {
        {"name", package_name},
        {"displayname", package_name},
        {"version", version},
        {"author", package_author},
        {"description", package_description},
        {"tags", {"Quorbit", "hardware", "motor", "LED", "SPI", "I2C"}},
        {"max_version_min", host_version_min},
        // The package holds the 64-bit Windows build alone.
        {"os", {{"windows", {{"platform", {"x64"}}, {"min_version", "none"}}}}}};
    return info.dump(1, '\t') + "\n";
}

} // namespace docgen

// The generated documents against what each plug-in registers, as
// `quorbit-sim --list CLASS` prints it: the reference page and the Markdown
// page name the same messages, in the same order, with the same argument
// types, and the same attributes; every description is filled in; the
// committed Markdown page is the one the generator writes.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quorbit_classes.h"

namespace {

// Runs quorbit-sim for a class, parses what it prints into two lists of Entry, and holds the
// generated files against those lists. The libxml2 helpers walk the reference page, the table
// helpers read the Markdown page, and nlohmann::json loads the help patch. The DocsTest cases run
// once per class name and start their own listing where they need one, so they share no state but
// the constant class list and the output directory. The lists are compared as vectors, so both
// order and types count. Two plain tests at the end check the package descriptions and the
// changelog against the build's version.
struct Entry {
    std::string name;
    std::vector<std::string> types;
    bool operator==(const Entry&) const = default;
};

// GoogleTest prints a value through its operator<< when it finds one, so a failed comparison of
// two lists shows names and types instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    out << e.name;
    for (const std::string& t : e.types)
        out << " " << t;
    return out;
}

// Both vectors keep the order in which the program printed the lines, and the tests rely on it:
// the reference page test pairs the i-th method with messages[i].
struct Listing {
    std::vector<Entry> messages;
    std::vector<Entry> attributes; // each with its one type
};

// Splits at any run of white space, so an empty or blank line gives an empty vector.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// What quorbit-sim prints for the class, parsed; the exit status must be 0.
Listing list_class(const std::string& cls) {
    // The quotes keep a program path that holds spaces together as one word of the shell's command
    // line. The class name goes in unquoted and so has to be a single plain word.
    const std::string command = "\"" QUORBIT_SIM "\" --list " + cls;
#ifdef _WIN32
    FILE* pipe = _popen(command.c_str(), "r");
#else
    FILE* pipe = popen(command.c_str(), "r");
#endif
    Listing l;
    if (!pipe) {
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // Listing, so the failure is recorded here and an empty listing is handed back.
        ADD_FAILURE() << "cannot run " << command;
        return l;
    }
    // The whole output is gathered before it is split, because a line may straddle two reads of
    // the 4096-byte buffer.
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
#ifdef _WIN32
    const int status = _pclose(pipe);
#else
    const int status = pclose(pipe);
#endif
    // pclose yields a wait status and not the bare exit code, but a normal exit with code 0 is 0
    // in either form, so one check serves both platforms.
    EXPECT_EQ(status, 0) << command;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Keeps a carriage return out of the failure text below; words would drop it as white
        // space anyway.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A message line may carry any number of types, an attribute line exactly one: "message
        // foo long symbol" becomes foo with the types long and symbol, and "attribute bar long"
        // becomes bar with long. Whatever fits neither form, a blank line included, fails the
        // test, so stray output cannot slip by.
        std::vector<std::string> w = words(line);
        if (w.size() >= 2 && w[0] == "message")
            l.messages.push_back({w[1], {w.begin() + 2, w.end()}});
        else if (w.size() == 3 && w[0] == "attribute")
            l.attributes.push_back({w[1], {w[2]}});
        else
            ADD_FAILURE() << "unexpected line from --list: " << line;
    }
    return l;
}

std::string read_file(const std::string& path) {
    // Binary mode keeps the line endings as they are on disk, which the byte-for-byte comparison
    // with the committed page depends on. A file that cannot be opened is recorded as a failure
    // and read as an empty string, and the caller goes on with that.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string docs_dir = QUORBIT_DOCS_DIR;

// ---- The reference page ---------------------------------------------------------

std::string xml_attr(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller has to release with xmlFree, hence the std::string
    // made before it. A missing attribute and an empty one both come back as "", so a single check
    // for emptiness covers both.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string xml_text(xmlNode* node) {
    // The content is the text of the node and all its descendants joined together, with entities
    // already resolved, in a copy that has to be released like an attribute's value.
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Looks at direct children only, and skips the text nodes that indentation leaves between
// elements. A null node gives an empty list, so a chain of lookups can go on after an element was
// not found. The pointers belong to the document and are valid only as long as it lives.
std::vector<xmlNode*> xml_children(xmlNode* node, const char* name) {
    std::vector<xmlNode*> out;
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE &&
            xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(name)))
            out.push_back(c);
    return out;
}

// For elements that must occur exactly once. None or several is recorded as a failure without
// ending the test; the result is then null or the first one, and callers must be ready for null.
xmlNode* xml_child(xmlNode* node, const char* name) {
    std::vector<xmlNode*> c = xml_children(node, name);
    EXPECT_EQ(c.size(), 1u) << "one <" << name << "> in <" << (node ? (const char*)node->name : "")
                            << ">";
    return c.empty() ? nullptr : c[0];
}

// The page's digest and description of an element are both non-empty.
void expect_described(xmlNode* node, const char* kind, const std::string& name) {
    xmlNode* digest = xml_child(node, "digest");
    xmlNode* description = xml_child(node, "description");
    // A missing element was already reported by xml_child, so the null check here avoids a second
    // failure for the same cause.
    EXPECT_FALSE(digest && xml_text(digest).empty()) << kind << " " << name << ": empty digest";
    EXPECT_FALSE(description && xml_text(description).empty())
        << kind << " " << name << ": empty description";
}

// The host's reference pages call a long argument "int".
std::string listing_type(const std::string& page_type) {
    return page_type == "int" ? "long" : page_type;
}

// Every <digest> element under node, at any depth.
std::vector<xmlNode*> page_digests(xmlNode* node) {
    // Goes down recursively and collects in document order, since digests sit at several levels:
    // on the page itself, its messages, its attributes, its arguments.
    std::vector<xmlNode*> out;
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>("digest")))
            out.push_back(c);
        for (xmlNode* d : page_digests(c))
            out.push_back(d);
    }
    return out;
}

// Owns the parsed document, so that it is freed even when a fatal assertion leaves the test early.
// Every xmlNode pointer taken from the page dies with it.
struct XmlDoc {
    xmlDoc* doc = nullptr;
    ~XmlDoc() {
        if (doc)
            xmlFreeDoc(doc);
    }
};

// The selector a text names after "Reply: " or "Replies ", or "".
std::string reply_named(const std::string& text, const std::string& lead) {
    const std::size_t at = text.find(lead);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + lead.size();
    // The name ends at the first space, full stop, comma or semicolon: "Replies frequency." with
    // the lead "Replies " gives "frequency". When none of these follows, find_first_of returns
    // npos, the count stays far larger than the text, and substr stops at the end of the string.
    return text.substr(start, text.find_first_of(" .,;", start) - start);
}

// Defined ahead of the instantiation that reads it, which within one source file also fixes the
// order of initialization.
const std::vector<std::string> classes(std::begin(quorbit_classes), std::end(quorbit_classes));

class DocsTest : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& cls() const { return GetParam(); }
};

TEST_P(DocsTest, ReferencePageIsWellFormedAndListsWhatTheClassRegisters) {
    const Listing listing = list_class(cls());
    // Without this, a listing that came back empty would match a page without any methods, and the
    // comparisons below would prove nothing.
    ASSERT_FALSE(listing.messages.empty());

    const std::string path = docs_dir + "/refpages/" + cls() + ".maxref.xml";
    const std::string text = read_file(path);
    XmlDoc page;
    // No recovery: a page that is not well-formed XML does not parse.
    page.doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(page.doc, nullptr) << path << " is not well-formed XML";
    xmlNode* root = xmlDocGetRootElement(page.doc);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "c74object");
    EXPECT_EQ(xml_attr(root, "name"), cls());
    EXPECT_FALSE(xml_attr(root, "module").empty());
    expect_described(root, "class", cls());

    xmlNode* metadata = xml_child(root, "metadatalist");
    // A multiset keeps repeated names, so the counts below can demand exactly one version and one
    // author while letting tag occur several times.
    std::multiset<std::string> metadata_names;
    for (xmlNode* m : xml_children(metadata, "metadata")) {
        metadata_names.insert(xml_attr(m, "name"));
        EXPECT_FALSE(xml_text(m).empty());
        if (xml_attr(m, "name") == "version") {
            EXPECT_EQ(xml_text(m), QUORBIT_VERSION);
        }
    }
    EXPECT_EQ(metadata_names.count("version"), 1u);
    EXPECT_EQ(metadata_names.count("author"), 1u);
    EXPECT_GE(metadata_names.count("tag"), 1u);

    std::vector<xmlNode*> objargs = xml_children(xml_child(root, "objarglist"), "objarg");
    // The listing holds only messages and attributes, so the number of creation arguments is fixed
    // here, the same for every class. The Markdown test expects the same seven, and both must
    // change together.
    EXPECT_EQ(objargs.size(), 7u);
    for (xmlNode* a : objargs)
        expect_described(a, "creation argument", xml_attr(a, "name"));

    EXPECT_FALSE(xml_attr(root, "category").empty());

    // Each message as registered; a list message's atoms one by one, each
    // typed, the optional ones marked. A message whose description says what
    // it replies names that reply.
    std::vector<xmlNode*> methods = xml_children(xml_child(root, "methodlist"), "method");
    // Fatal, because the loop uses the index of a method to read listing.messages; with more
    // methods than messages it would run past the end.
    ASSERT_EQ(methods.size(), listing.messages.size());
    for (std::size_t i = 0; i < methods.size(); i++) {
        const Entry& registered = listing.messages[i];
        const std::string name = xml_attr(methods[i], "name");
        EXPECT_EQ(name, registered.name) << "message " << i;
        std::vector<std::string> types, optional;
        for (xmlNode* a : xml_children(xml_child(methods[i], "arglist"), "arg")) {
            types.push_back(listing_type(xml_attr(a, "type")));
            optional.push_back(xml_attr(a, "optional"));
            EXPECT_FALSE(xml_attr(a, "name").empty()) << name;
        }
        // A message registered with the single type list says nothing about its atoms, so the
        // page's types cannot be compared with the listing. They are only held to the three atom
        // kinds, and each atom must be marked 0 or 1. Any other message must match type for type
        // with no optional argument: a page argument of type int matches a registered long.
        if (registered.types == std::vector<std::string>{"list"}) {
            ASSERT_FALSE(types.empty()) << name << ": a list message names its atoms";
            for (std::size_t k = 0; k < types.size(); k++) {
                EXPECT_TRUE(types[k] == "long" || types[k] == "float" || types[k] == "symbol")
                    << name << " atom " << k << ": " << types[k];
                EXPECT_TRUE(optional[k] == "0" || optional[k] == "1") << name;
            }
            EXPECT_EQ(optional[0], "0") << name << ": its first atom is required";
        } else {
            EXPECT_EQ(types, registered.types) << name;
            for (const std::string& o : optional)
                EXPECT_EQ(o, "0") << name;
        }
        expect_described(methods[i], "message", name);
        const std::string described = xml_text(xml_child(methods[i], "description"));
        // The check runs one way: a description that says "Replies x" must also contain "Reply:
        // x", while one with only "Reply: " passes unchecked. The first occurrence of each lead is
        // the one that counts.
        const std::string replies = reply_named(described, "Replies ");
        if (!replies.empty()) {
            EXPECT_EQ(reply_named(described, "Reply: "), replies) << name;
        }
    }

    std::vector<Entry> attributes;
    for (xmlNode* a : xml_children(xml_child(root, "attributelist"), "attribute")) {
        const std::string name = xml_attr(a, "name");
        attributes.push_back({name, {xml_attr(a, "type")}});
        expect_described(a, "attribute", name);
        // An attribute's properties sit in a nested attributelist made of the same element names
        // as the outer one; they stay apart because xml_children does not look deeper than one
        // level. Reading a property that is absent from the map gives "", so a missing label fails
        // like an empty one.
        std::map<std::string, std::string> properties;
        for (xmlNode* p : xml_children(xml_child(a, "attributelist"), "attribute"))
            properties[xml_attr(p, "name")] = xml_attr(p, "value");
        EXPECT_FALSE(properties["label"].empty()) << name;
        if (name == "ishubport" || name == "remote" || name == "local") {
            EXPECT_EQ(properties["style"], "onoff") << name;
        }
    }
    // Every attribute but verbose, which the class registers invisible, as
    // the host's own reference writer leaves such an attribute out.
    std::vector<Entry> visible;
    for (const Entry& a : listing.attributes)
        if (a.name != "verbose")
            visible.push_back(a);
    EXPECT_EQ(attributes, visible);
    // Proves that the filter above dropped exactly one attribute. If a class no longer registered
    // verbose, the lists could still agree, and only this count would tell.
    EXPECT_EQ(visible.size() + 1, listing.attributes.size());

    // No digest is longer than the host's reference writer keeps.
    for (xmlNode* digest : page_digests(root))
        EXPECT_LE(xml_text(digest).size(), 256u) << xml_text(digest);

    std::vector<xmlNode*> inlets = xml_children(xml_child(root, "inletlist"), "inlet");
    EXPECT_EQ(inlets.size(), 1u);
    for (xmlNode* i : inlets)
        expect_described(i, "inlet", xml_attr(i, "id"));

    std::vector<xmlNode*> outlets = xml_children(xml_child(root, "outletlist"), "outlet");
    EXPECT_EQ(outlets.size(), 2u);
    for (xmlNode* o : outlets)
        expect_described(o, "outlet", xml_attr(o, "id"));

    std::set<std::string> see_also;
    for (xmlNode* s : xml_children(xml_child(root, "seealsolist"), "seealso"))
        see_also.insert(xml_attr(s, "name"));
    // Compared as sets: the links may stand in any order, but each other class must be there, and
    // the class itself must not.
    std::set<std::string> others(std::begin(classes), std::end(classes));
    others.erase(cls());
    EXPECT_EQ(see_also, others);
}

// ---- The Markdown page ------------------------------------------------------------

// The cells of a table row "| a | b | c |", unescaped.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    // Starts after the leading bar and stores a cell when its closing bar is reached, so text
    // behind the last bar is dropped. A backslash makes the next character plain text: the row "|
    // a | x\|y |" gives the cells "a" and "x|y".
    for (std::size_t i = 1; i < row.size(); i++) {
        if (row[i] == '\\' && i + 1 < row.size()) {
            cell += row[++i];
        } else if (row[i] == '|') {
            out.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    for (std::string& c : out) {
        // For a cell of blanks only, the first erase clears everything, and the second one starts
        // at npos + 1, which is 0, and has nothing left to do. Such a cell therefore ends up empty
        // and is caught by the checks for empty descriptions.
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
    }
    return out;
}

// The rows of the table under a heading.
std::vector<std::vector<std::string>> table(const std::string& page, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(page);
    bool inside = false;
    // Stays true until the rule under the column names has been read, and is not set again. So one
    // table per heading is expected, and its rule must begin with "|---" without a space. A
    // heading that is not on the page gives no rows.
    bool header = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("## ")) {
            inside = line == "## " + heading;
            continue;
        }
        if (!inside || !line.starts_with("|"))
            continue;
        if (header) { // the column names, then the rule
            if (line.starts_with("|---"))
                header = false;
            continue;
        }
        rows.push_back(cells(line));
    }
    return rows;
}

std::string unquote(const std::string& cell) {
    // The length check keeps a lone backquote, which is both first and last character, from being
    // taken for a pair.
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
        return cell.substr(1, cell.size() - 2);
    return cell;
}

// The atom types of each message of the reference page, "long" for "int".
std::map<std::string, std::vector<std::string>> page_atom_types(const std::string& cls) {
    std::map<std::string, std::vector<std::string>> out;
    const std::string text = read_file(docs_dir + "/refpages/" + cls + ".maxref.xml");
    XmlDoc page;
    page.doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // An unreadable page gives an empty map here without a failure of its own, because the
    // reference page test already reports a page that does not parse.
    if (!page.doc)
        return out;
    xmlNode* root = xmlDocGetRootElement(page.doc);
    for (xmlNode* m : xml_children(xml_child(root, "methodlist"), "method")) {
        std::vector<std::string>& types = out[xml_attr(m, "name")];
        for (xmlNode* a : xml_children(xml_child(m, "arglist"), "arg"))
            types.push_back(listing_type(xml_attr(a, "type")));
    }
    return out;
}

TEST_P(DocsTest, MarkdownPageListsWhatTheClassRegisters) {
    const Listing listing = list_class(cls());
    const std::string page = read_file(docs_dir + "/reference/" + cls() + ".md");
    ASSERT_TRUE(page.starts_with("<!--") && page.find("\n# " + cls() + "\n") != std::string::npos);

    // The argument cell: each atom's name, then its type in parentheses, as
    // the reference page lists them; the reply cell: the reply the
    // description names.
    std::map<std::string, std::vector<std::string>> page_types = page_atom_types(cls());
    std::vector<std::string> names, registered;
    for (const std::vector<std::string>& row : table(page, "Messages")) {
        ASSERT_EQ(row.size(), 4u);
        const std::string name = unquote(row[0]);
        names.push_back(name);
        std::vector<std::string> types;
        const std::string& args = row[1];
        // Each " (" opens a type that runs to the next closing parenthesis. In "address (long)" it
        // is found at 7 and the parenthesis closes at 13, so 13 - 7 - 2 = 4 characters are taken
        // from position 9: "long".
        for (std::size_t open = args.find(" ("); open != std::string::npos;
             open = args.find(" (", open + 1))
            types.push_back(args.substr(open + 2, args.find(')', open) - open - 2));
        // Compared with the reference page and not with the listing, which shows only "list" for a
        // list message and could not confirm its single atoms.
        EXPECT_EQ(types, page_types[name]) << name;
        EXPECT_FALSE(row[3].empty()) << name << ": empty description";
        const std::string replies = reply_named(row[3], "Replies ");
        if (!replies.empty()) {
            // The closing backquote is part of the comparison, so a longer selector that merely
            // begins with the same letters does not match. Whatever follows it in the cell is left
            // open.
            EXPECT_TRUE(row[2].starts_with("`" + replies + "`")) << name << ": " << row[2];
        }
    }
    for (const Entry& m : listing.messages)
        registered.push_back(m.name);
    EXPECT_EQ(names, registered);

    std::vector<Entry> attributes;
    for (const std::vector<std::string>& row : table(page, "Attributes")) {
        ASSERT_EQ(row.size(), 5u);
        attributes.push_back({unquote(row[0]), {row[1]}});
        EXPECT_FALSE(row[4].empty()) << row[0] << ": empty description";
    }
    // Unlike the reference page, this one lists verbose as well, so the registered attributes are
    // compared unfiltered.
    EXPECT_EQ(attributes, listing.attributes);

    for (const char* heading : {"Creation arguments", "Inlets", "Outlets"})
        for (const std::vector<std::string>& row : table(page, heading)) {
            ASSERT_EQ(row.size(), 2u) << heading;
            EXPECT_FALSE(row[1].empty()) << heading << " " << row[0];
        }
    // A missing table has no rows and passes the loop above untouched; these counts are what make
    // it fail.
    EXPECT_EQ(table(page, "Creation arguments").size(), 7u);
    EXPECT_EQ(table(page, "Inlets").size(), 1u);
    EXPECT_EQ(table(page, "Outlets").size(), 2u);
}

// A class new to the build has no committed page until its author builds the
// target update-reference and commits what it writes; a page once committed
// must stay the generated one.
TEST_P(DocsTest, CommittedMarkdownPageIsTheGeneratedOne) {
    const std::string committed = QUORBIT_SOURCE_DIR "/docs/reference/" + cls() + ".md";
    if (!std::ifstream(committed))
        GTEST_SKIP() << committed << " is not committed yet: build the target update-reference";
    // Compared inside EXPECT_TRUE, so that a difference prints the short message below and not
    // both pages in full. Line endings count as differences too.
    EXPECT_TRUE(read_file(committed) == read_file(docs_dir + "/reference/" + cls() + ".md"))
        << committed
        << " differs from what quorbit-docgen writes: build the target update-reference";
}

// ---- The help patch -----------------------------------------------------------------

// The patcher-level keys and values every help patcher of the host carries.
void expect_help_patcher_keys(const nlohmann::json& patcher, int on_tab, const std::string& where) {
    // nlohmann::json turns a braced list into an object when each element is a pair that starts
    // with a string, and into an array otherwise. So the outer list is an object, while the grid
    // size {15, 15} is an array of two numbers.
    const nlohmann::json expected = {
        {"fileversion", 1},       {"bglocked", 0},         {"openinpresentation", 0},
        {"default_fontsize", 12}, {"default_fontface", 0}, {"default_fontname", "Arial"},
        {"gridonopen", 0},        {"gridsize", {15, 15}},  {"gridsnaponopen", 0},
        {"toolbarvisible", 1},    {"boxanimatetime", 200}, {"showrootpatcherontab", 0},
        {"showontab", on_tab}};
    for (const auto& [key, value] : expected.items()) {
        // The key is looked for first because operator[] on a const json value requires it to
        // exist. Keys beyond the expected ones are allowed.
        EXPECT_TRUE(patcher.contains(key) && patcher[key] == value)
            << where << ": " << key << " is "
            << (patcher.contains(key) ? patcher[key].dump() : "missing");
    }
    ASSERT_TRUE(patcher.contains("rect") && patcher["rect"].is_array() &&
                patcher["rect"].size() == 4)
        << where;
}

// The help patch: tabs in the host's manner (basic first, one per topic, the
// reference tab last), none taller than 700 pixels; on the tabs together a
// message box for every message the class registers, a setter with its
// value; an attrui for every visible attribute beside the object on the
// basic tab; boxes that do not hide one another, and lines between boxes
// of their own tab.
TEST_P(DocsTest, HelpPatchIsTabbedAndHoldsEveryRegisteredMessage) {
    const Listing listing = list_class(cls());
    const nlohmann::json help =
        nlohmann::json::parse(read_file(docs_dir + "/help/" + cls() + ".maxhelp"), nullptr, false);
    // The false passed to parse turns exceptions off, so bad JSON arrives as a discarded value and
    // is reported here as an ordinary test failure.
    ASSERT_FALSE(help.is_discarded()) << "not valid JSON";
    ASSERT_TRUE(help.contains("patcher") && help["patcher"].is_object());
    const nlohmann::json& top = help["patcher"];
    expect_help_patcher_keys(top, 0, "top patcher");
    ASSERT_TRUE(top["boxes"].is_array() && top["boxes"].size() >= 3);
    EXPECT_TRUE(top["lines"].empty());

    std::map<std::string, std::set<std::string>> shown; // message -> its texts, on every tab
    std::set<std::string> attruis;
    int objects = 0;
    const std::size_t tabs = top["boxes"].size();
    for (std::size_t t = 0; t < tabs; t++) {
        const nlohmann::json& tab = top["boxes"][t]["box"];
        const std::string text = tab["text"].get<std::string>();
        ASSERT_TRUE(text.starts_with("p ")) << text;
        EXPECT_EQ(tab["numinlets"], 0);
        EXPECT_EQ(tab["numoutlets"], 0);
        if (t == 0) {
            EXPECT_EQ(text, "p basic");
            EXPECT_EQ(tab["varname"], "basic_tab");
        }
        if (t + 1 == tabs) {
            EXPECT_EQ(text, "p ?");
            EXPECT_EQ(tab["varname"], "q_tab");
        }
        ASSERT_TRUE(tab.contains("patcher")) << text;
        const nlohmann::json& patcher = tab["patcher"];
        expect_help_patcher_keys(patcher, 1, text);
        EXPECT_LE(patcher["rect"][3].get<double>(), 700.0) << text;

        std::map<std::string, nlohmann::json> boxes;
        // Comments are left out, so a comment may lie over or under another box; every other kind
        // of box takes part in the overlap check.
        std::vector<std::pair<std::string, std::vector<double>>> clickable;
        for (const nlohmann::json& entry : patcher["boxes"]) {
            const nlohmann::json& box = entry["box"];
            for (const char* key : {"maxclass", "id", "patching_rect", "numinlets", "numoutlets"})
                ASSERT_TRUE(box.contains(key)) << key << " in " << box.dump();
            const std::vector<double> rect = box["patching_rect"].get<std::vector<double>>();
            ASSERT_EQ(rect.size(), 4u);
            EXPECT_LE(rect[1] + rect[3], 700.0) << text << ": " << box.dump();
            const std::string id = box["id"].get<std::string>();
            // The patch lines name their ends by id, so two boxes with one id would make a line
            // ambiguous; emplace reports the second one by returning false.
            EXPECT_TRUE(boxes.emplace(id, box).second) << "two boxes " << id;
            const std::string maxclass = box["maxclass"].get<std::string>();
            if (maxclass != "comment")
                clickable.emplace_back(id, rect);
            if (maxclass == "attrui") {
                EXPECT_EQ(t, 0u) << "attrui of " << box["attr"] << " outside the basic tab";
                attruis.insert(box["attr"].get<std::string>());
            }
            if (maxclass == "newobj" && box["text"] == cls())
                objects++;
            if (maxclass == "newobj" && box["text"].get<std::string>().starts_with("dict ")) {
                EXPECT_TRUE(box.contains("data") && box["data"].is_object()) << box.dump();
                EXPECT_EQ(box["saved_object_attributes"]["embed"], 1);
                EXPECT_EQ(box["saved_object_attributes"]["parameter_enable"], 0);
            }
        }
        for (std::size_t i = 0; i < clickable.size(); i++)
            for (std::size_t j = i + 1; j < clickable.size(); j++) {
                // A rectangle is left, top, width, height, and two of them overlap when they do so
                // in both directions. The comparisons are strict, so boxes may touch: with one at
                // left 10 and 50 wide, another at left 60 is clear of it, while one at left 55
                // overlaps it if their heights meet as well.
                const std::vector<double>& a = clickable[i].second;
                const std::vector<double>& b = clickable[j].second;
                EXPECT_FALSE(a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] &&
                             b[1] < a[1] + a[3])
                    << text << ": " << clickable[i].first << " and " << clickable[j].first
                    << " overlap";
            }
        // A message box that sends somewhere is a message to the object: to
        // it on the basic tab, through a send on the others.
        for (const nlohmann::json& entry : patcher["lines"]) {
            const nlohmann::json& line = entry["patchline"];
            const std::string from = line["source"][0].get<std::string>();
            const std::string to = line["destination"][0].get<std::string>();
            // Both ends must be boxes of this same tab. It is fatal because the lookups below
            // would otherwise add an empty entry to the map for an unknown id.
            ASSERT_TRUE(boxes.count(from) && boxes.count(to)) << text << ": " << line.dump();
            // Outlets and inlets are numbered from 0, so with two outlets the valid indexes are 0
            // and 1.
            EXPECT_LT(line["source"][1].get<int>(), boxes[from]["numoutlets"].get<int>()) << from;
            EXPECT_LT(line["destination"][1].get<int>(), boxes[to]["numinlets"].get<int>()) << to;
            const nlohmann::json& target = boxes[to];
            const bool to_object = target["maxclass"] == "newobj" &&
                                   (target["text"] == cls() || target["text"] == "s ---in");
            if (boxes[from]["maxclass"] == "message" && to_object) {
                const std::string message = boxes[from]["text"].get<std::string>();
                // Filed under the first word, with the whole text kept: "setDataBits 12" goes
                // under setDataBits. The check for arguments after the loop needs the full text.
                shown[words(message)[0]].insert(message);
            }
        }
    }
    EXPECT_EQ(objects, 1) << "one object, on the basic tab";

    std::set<std::string> registered;
    for (const Entry& m : listing.messages) {
        registered.insert(m.name);
        ASSERT_TRUE(shown.count(m.name)) << m.name << " has no message box";
        if (!m.types.empty()) {
            // A message with arguments has a box that gives them.
            bool given = false;
            // More than one word means that the box gives at least one argument; whether number
            // and types fit the message is not checked.
            for (const std::string& text : shown[m.name])
                given = given || words(text).size() > 1;
            EXPECT_TRUE(given) << m.name << " has no message box with its arguments";
        }
    }
    // The opposite direction of the loop above: a message box wired to the object must not name a
    // message that the class does not register.
    for (const auto& [name, texts] : shown)
        EXPECT_TRUE(registered.count(name)) << "message " << name << " is not registered";
    std::set<std::string> visible;
    for (const Entry& a : listing.attributes)
        if (a.name != "verbose")
            visible.insert(a.name);
    EXPECT_EQ(attruis, visible) << "an attrui for every visible attribute, none for verbose";
}

// GoogleTest numbers the instances, so a failure reads Classes/DocsTest.Name/0 for the first entry
// of quorbit_classes, /1 for the next, and so on.
INSTANTIATE_TEST_SUITE_P(Classes, DocsTest, ::testing::ValuesIn(classes));

} // namespace

namespace {

// Each package's description carries the keys of the host's own packages.
TEST(PackageInfo, EachPackageCarriesTheKeysOfTheHostsPackages) {
    for (const char* package : {"Quorbit", "QuorbitSimulator"}) {
        // Adds the package name to every failure in this pass of the loop, since the messages
        // below name only the key.
        SCOPED_TRACE(package);
        const nlohmann::json info = nlohmann::json::parse(
            read_file(docs_dir + "/packages/" + package + "/package-info.json"), nullptr, false);
        ASSERT_FALSE(info.is_discarded()) << "not valid JSON";
        for (const char* key : {"name", "version", "author", "description", "max_version_min"}) {
            ASSERT_TRUE(info.contains(key) && info[key].is_string()) << key;
            EXPECT_FALSE(info[key].get<std::string>().empty()) << key;
        }
        // These must be present as strings but may be empty, unlike the keys above.
        for (const char* key : {"website", "homepatcher", "extends"})
            EXPECT_TRUE(info.contains(key) && info[key].is_string()) << key;
        EXPECT_EQ(info["name"], package);
        EXPECT_EQ(info["version"], QUORBIT_VERSION);
        EXPECT_EQ(info["max_version_max"], "none");
        EXPECT_EQ(info["extensible"], 0);
        // The list must hold exactly one entry, equal to the author string. json::array is spelled
        // out so that the braces around a single value give an array.
        EXPECT_EQ(info["authors"], nlohmann::json::array({info["author"]}));
        ASSERT_TRUE(info.contains("package_extra") && info["package_extra"].is_object());
        EXPECT_TRUE(info["package_extra"]["reverse_domain"].get<std::string>().starts_with("org."));
        EXPECT_TRUE(info["package_extra"]["copyright"].get<std::string>().starts_with("Copyright"));
        // The platforms of the build it holds: 64-bit Windows, and no other.
        ASSERT_TRUE(info.contains("os") && info["os"].is_object());
        // Together with the next check this rules out further platforms: one entry in all, and
        // that one is windows.
        EXPECT_EQ(info["os"].size(), 1u);
        EXPECT_EQ(info["os"]["windows"]["platform"], nlohmann::json::array({"x64"}));
        ASSERT_TRUE(info.contains("tags") && info["tags"].is_array());
        EXPECT_FALSE(info["tags"].empty());
    }
}

TEST(Changelog, ItsNewestEntryIsThisVersion) {
    std::istringstream lines(read_file(QUORBIT_SOURCE_DIR "/CHANGELOG.md"));
    std::string newest;
    // Stops at the first level-two heading, so the newest entry has to stand at the top. The
    // heading must be the bare version: substr(3) removes only the "## ", and anything after the
    // number would make the comparison fail.
    for (std::string line; newest.empty() && std::getline(lines, line);)
        if (line.starts_with("## "))
            newest = line.substr(3);
    EXPECT_EQ(newest, QUORBIT_VERSION);
}

} // namespace

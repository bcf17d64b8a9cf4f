/*
 * Pins down how script lines are read and how values and texts are written out. lex_line turns a
 * line into integer, real and symbol tokens or reports an error; format_float and format_symbol go
 * the other way, choosing digits and quotes with that reading in mind. escape_controls and
 * xml_text make raw bytes fit for printed lines and for XML. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text.h"
#include "xml_text.h"

using qsim::format_float;
using qsim::format_symbol;
using qsim::lex_line;
using qsim::Token;
using qsim::xml_text;

namespace {

// One letter per token, in order, so the kinds of a whole line compare as one string: 1 2.5 x
// gives "lfs".
std::string kinds(const qsim::LexResult& r) {
    std::string s;
    for (const Token& t : r.tokens)
        s += t.kind == Token::Kind::integer ? 'l' : t.kind == Token::Kind::real ? 'f' : 's';
    return s;
}

TEST(Lexer, TokensReadAsLongsFloatsOrSymbols) {
    // A dot or an exponent makes a float even of a whole value, as in 100. or 2e3. Words that only
    // begin like a number, such as 1e or 5a, are symbols, and so is a quoted 12.
    const std::pair<const char*, const char*> cases[] = {
        {"1 -1 +7 007", "llll"},
        {"100. -1.5 2e3 .5 1E-2", "fffff"},
        {"1e . - + 1.2.3 0x10 inf nan 5a", "sssssssss"},
        {"\"12\" \"\" \"a b\"", "sss"},
        {"  spaced\tout  ", "ss"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(kinds(lex_line(line)), expected) << line;
}

TEST(Lexer, ValuesAndQuotedSymbols) {
    // Inside quotes the lexer drops one backslash before a quote or another backslash.
    qsim::LexResult r = lex_line("+7 -2.5 \"say \\\"hi\\\" \\\\ now\" x");
    ASSERT_EQ(r.tokens.size(), 4u);
    EXPECT_EQ(r.tokens[0].integer, 7);
    EXPECT_EQ(r.tokens[1].real, -2.5);
    EXPECT_EQ(r.tokens[2].text, "say \"hi\" \\ now");
    EXPECT_TRUE(r.tokens[2].quoted);
    // An integer too large for the host stays a number, as a float.
    r = lex_line("99999999999999999999");
    ASSERT_EQ(r.tokens.size(), 1u);
    EXPECT_EQ(r.tokens[0].kind, Token::Kind::real);
}

TEST(Lexer, CommentsAndErrors) {
    // A # opens a comment only where a token would begin, so b#c keeps its own; the unclosed quote
    // after the real comment raises no error.
    qsim::LexResult r = lex_line("a b#c # the rest \"is ignored");
    EXPECT_EQ(r.tokens.size(), 2u);
    EXPECT_EQ(r.tokens[1].text, "b#c");
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(lex_line("# only a comment").tokens.empty());
    EXPECT_FALSE(lex_line("echo \"open").error.empty());
    EXPECT_FALSE(lex_line("echo \"a\"b").error.empty());
}

TEST(Format, FloatsAreShortestAndReadBack) {
    // Whole values keep ".0" so that they read back as floats, not integers. Plain digits still
    // serve at 1e20 and 1e-6; one power of ten further, an exponent appears.
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},
        {100.0, "100.0"},
        {1000.0000001, "1000.0000001"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000.0"},
        {0.1, "0.1"},
        {1e-6, "0.000001"},
        {1e-7, "1e-7"},
        {-1.5e-9, "-1.5e-9"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format_float(value), text);
    // Exact equality, not a tolerance: 0.1 + 0.2 needs all 17 digits of 0.30000000000000004 to
    // come back as the same double.
    for (double v : {0.1 + 0.2, 1.0 / 3, 123456.789, 5e-324}) {
        std::string text = format_float(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(Format, SymbolsAreQuotedWhenTheyWouldNotReadBack) {
    // A bare 12 would read back as an integer, hence its quotes, while 1e is a symbol anyway and
    // stays bare.
    const std::pair<const char*, const char*> cases[] = {
        {"attach", "attach"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"12", "\"12\""},
        {"-1.5", "\"-1.5\""},
        {"1e", "1e"},
        {"a#b", "\"a#b\""},
        {"[x]", "\"[x]\""},
        {"{y}", "\"{y}\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        // Control characters are escaped inside the quotes they call for.
        {"x\ny", "\"x\\ny\""},
        {"\r\t", "\"\\r\\t\""},
        {"bell\a", "\"bell\\x07\""},
        {"del\x7f", "\"del\\x7f\""},
        {"\x1b[0m", "\"\\x1b[0m\""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(format_symbol(text), shown) << text;
}

TEST(Format, ControlCharactersInTextsAreEscapedAndNothingElse) {
    EXPECT_EQ(qsim::escape_controls("line one\nline two\r\t\x01 \"as\\is\" caf\xc3\xa9"),
              "line one\\nline two\\r\\t\\x01 \"as\\is\" caf\xc3\xa9");
    // The length is given because construction from a plain C string would stop at the embedded
    // nul.
    EXPECT_EQ(qsim::escape_controls(std::string("nul\0end", 7)), "nul\\x00end");
}

TEST(Xml, MarkupBecomesEntitiesAndBytesOutsideUtf8BecomeHex) {
    // Each byte of a rejected sequence gets its own hex escape and valid neighbours survive, as z
    // and ( do in the last case.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b> & \"c\" 'd'", "a&lt;b&gt; &amp; &quot;c&quot; 'd'"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa1", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa1"},
        {"\xc0\xaf", "\\xc0\\xaf"},                   // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        {"\xef\xbf\xbe", "\\xef\\xbf\\xbe"},          // U+FFFE
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
        {"\xe2\x82", "\\xe2\\x82"},                   // cut short at the end
        {"\x80z\xc3(", "\\x80z\\xc3("},               // lone continuation, lead without one
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(xml_text(raw), expected) << raw;
    // The reference pages write apostrophes as entities too.
    EXPECT_EQ(xml_text("it's <\xc3\xa9>", true), "it&apos;s &lt;\xc3\xa9&gt;");
}

} // namespace

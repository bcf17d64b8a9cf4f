/*
 * Turns values into printed text and judges how a token would read back. number_form scans a token
 * once from left to right, and format_symbol asks it whether bare text would be taken for a
 * number. format_float rebuilds a double's notation from its shortest scientific digits.
 * format_symbol and escape_controls share one escape writer for control characters. Nothing here
 * keeps state between calls.
 */
#include "atom_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qtext {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_control(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would count as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// Moves i past a sign, if one stands there.
void skip_sign(std::string_view s, std::size_t& i) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        i++;
}

// Moves i past the digits that stand there; returns how many there were.
std::size_t skip_digits(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && is_digit(s[i]))
        i++;
    return i - start;
}

// A control character as its escape: \n, \r, \t or \xHH.
void append_escape(std::string& out, char c) {
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default: {
        const char* digits = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    }
}

} // namespace

NumberForm number_form(std::string_view s) {
    std::size_t i = 0;
    skip_sign(s, i);
    const std::size_t int_digits = skip_digits(s, i);
    bool point = false;
    std::size_t frac_digits = 0;
    if (i < s.size() && s[i] == '.') {
        point = true;
        i++;
        frac_digits = skip_digits(s, i);
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "+", "." and the
    // empty token stay symbols.
    if (int_digits + frac_digits == 0)
        return NumberForm::none;
    bool exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // A separate index reads the exponent, which needs a digit of its own: "1e-3" is a float,
        // "1e" a symbol.
        std::size_t j = i + 1;
        skip_sign(s, j);
        if (skip_digits(s, j) == 0)
            return NumberForm::none;
        exponent = true;
        i = j;
    }
    if (i != s.size())
        return NumberForm::none;

    return point || exponent ? NumberForm::real : NumberForm::integer;
}

std::string format_float(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    if (v == 0)
        return std::signbit(v) ? "-0.0" : "0.0";

    // The shortest digits that read back as v, then placed the way a
    // JavaScript number prints: plain notation from 1e-6 up to 1e21.
    char buf[64];
    // The longest result, sign and three-digit exponent included, is about 24 characters, so the
    // buffer cannot run out and ec goes unread.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, end);
    std::string sign;
    if (sci[0] == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    int exponent = std::atoi(sci.c_str() + e + 1);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point after the first digit
    const int k = static_cast<int>(digits.size());
    // For 1234.5 the text is 1.2345e+03: digits "12345", k = 5, n = 4, which gives 1234.5 below.
    const int n = exponent + 1; // digits before the decimal point

    std::string out;
    if (k <= n && n <= 21) {
        // 1500 has digits "15" and n = 4, so two zeros are added; the ".0" keeps number_form from
        // reading an integer.
        out = digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, static_cast<std::size_t>(n)) + "." +
              digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00123 has n = -2: two zeros go before "123".
        out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return sign + out;
}

std::string format_symbol(std::string_view text) {
    // Bare, an empty symbol would vanish and "12" would read back as a long.
    bool quote = text.empty() || number_form(text) != NumberForm::none;
    for (char c : text) {
        if (is_space(c) || is_control(c) || c == '"' || c == '\\' || c == '#' || c == '[' ||
            c == ']' || c == '{' || c == '}' || c == ',') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // Control characters go first, so that the backslash of their escape is not doubled below.
        if (is_control(c)) {
            append_escape(out, c);
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (is_control(c))
            append_escape(out, c);
        else
            out += c;
    }
    return out;
}

} // namespace qtext

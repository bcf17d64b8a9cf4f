// Text for XML character data and double-quoted attributes, shared by
// quorbit-sim's pictures and quorbit-docgen's reference pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qsim {

// Markup as entities (an apostrophe too where `apostrophe` is set) and every
// byte that is not part of well-formed UTF-8 as \xHH, which XML cannot hold.
// Control characters pass through: a caller whose text may hold them writes
// them out first.
inline std::string xml_text(std::string_view text, bool apostrophe = false) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += apostrophe ? "&apos;" : "'";
                break;
            default:
                out += static_cast<char>(c);
            }
            i++;
            continue;
        }
        // A multi-byte sequence: its length, the smallest code point it may
        // stand for, and its continuation bytes.
        const std::size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        uint32_t cp = n == 4 ? c & 7u : n == 3 ? c & 15u : c & 31u;
        bool ok = n > 0 && c < 0xf5 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; k++) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            ok = (cont & 0xc0) == 0x80;
            cp = cp << 6 | (cont & 0x3fu);
        }
        const uint32_t least = n == 4 ? 0x10000 : n == 3 ? 0x800 : 0x80;
        ok = ok && cp >= least && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff) && cp != 0xfffe &&
             cp != 0xffff;
        if (ok) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            const char* digits = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
            i++;
        }
    }
    return out;
}

} // namespace qsim

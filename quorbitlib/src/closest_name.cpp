// The known name closest to a mistyped one: for the hints of quorbit-sim and
// the refusals of a rig object.
#include <algorithm>
#include <cctype>

#include "quorbitsim.h"

namespace qlib {

namespace {

// std::tolower is only defined for values of unsigned char and EOF, so a char that may be negative
// is cast first.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Optimal string alignment distance, case ignored.
std::size_t edits(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // d[i][j] is the distance between the first i characters of a and the first j of b; row 0 and
    // column 0 stand for the empty prefix.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; i++)
        d[i][0] = i;
    for (std::size_t j = 0; j <= m; j++)
        d[0][j] = j;
    for (std::size_t i = 1; i <= n; i++)
        for (std::size_t j = 1; j <= m; j++) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours cost one edit instead of two substitutions: "form" is 1 away
            // from "from".
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

} // namespace

std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& names) {
    // This test is case-sensitive, so a word wrong only in case goes on and matches at distance 0.
    if (std::find(names.begin(), names.end(), word) != names.end())
        return std::nullopt;
    // Words of up to 5 characters may be 1 edit off, 6 to 8 characters 2, 9 characters 3.
    const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
    std::optional<std::string> best;
    // Starting one above the limit lets the strict comparison accept a name at exactly the limit;
    // among equally close names the first in the list wins.
    std::size_t best_edits = allowed + 1;
    for (const std::string& name : names) {
        const std::size_t e = edits(word, name);
        if (e < best_edits) {
            best = name;
            best_edits = e;
        }
    }
    return best;
}

} // namespace qlib

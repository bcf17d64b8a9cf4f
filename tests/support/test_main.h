// What the shared main of the test programs offers the tests.
#pragma once

namespace qtest {

// Counts n strict notes as made on purpose: the end-of-run check that no
// strict note was made allows them.
void allow_strict_notes(long n);

} // namespace qtest

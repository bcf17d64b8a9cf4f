// Counts the program's heap allocations: operator new is replaced, in a source
// of its own so that no caller sees both the replacement and its uses.
#pragma once

long allocation_count();

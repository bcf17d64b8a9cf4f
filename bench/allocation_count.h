// Counts the program's heap allocations: every call of malloc, calloc,
// realloc and operator new, in the program and in every module it loads (the
// host layer's memory among them, which comes from malloc). The replacements
// are in a source of their own, so that no caller sees both a replacement and
// its uses. Where malloc cannot be replaced (other than glibc), operator new
// and the host's memory requests are counted instead.
#pragma once

long allocation_count();
// Whether malloc, calloc and realloc are counted.
bool allocation_count_sees_malloc();

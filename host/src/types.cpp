/*
 * Maps an atom type code to a constant word.
 */
#include "host_control.h"

const char* qhost::type_word(short type) {
    switch (type) {
    case A_LONG:
        return "long";
    case A_FLOAT:
        return "float";
    case A_SYM:
        return "symbol";
    case A_GIMME:
        return "list";
    // Any other type, A_OBJ included, has no word, so callers must expect NULL.
    default:
        return nullptr;
    }
}

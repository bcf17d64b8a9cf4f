/* The rig object's way into the simulated device library: one entry point,
 * which the simulated library exports and a device maker's library does not,
 * looked up by name in the device library already loaded. It takes a
 * message of the rig object as the host handed it and answers through the
 * reply's functions, so that the object needs nothing else of the library
 * and shares no C++ type with it. */
#ifndef QUORBITSIM_RIG_H
#define QUORBITSIM_RIG_H

#include <stdint.h>

#include "quorbit_export.h"

QUORBIT_BEGIN_C

/* An atom of a message: a long, a float or a symbol's text. */
typedef enum { QUORBITSIM_LONG, QUORBITSIM_FLOAT, QUORBITSIM_SYMBOL } QuorbitSimAtomKind;
typedef struct {
    QuorbitSimAtomKind kind;
    int64_t l;
    double f;
    const char* s;
} QuorbitSimAtom;

/* What a message answers, during the call: each outlet message in turn
 * (at most QUORBITSIM_RIG_MAX_ATOMS atoms), and each text to post as the
 * object's error. */
#define QUORBITSIM_RIG_MAX_ATOMS 8
typedef struct {
    void* ctx;
    void (*output)(void* ctx, const char* selector, long argc, const QuorbitSimAtom* argv);
    void (*post)(void* ctx, const char* text);
} QuorbitSimRigReply;

/* The rig object's messages, in the order the object registers them. */
#define QUORBITSIM_RIG_MESSAGES                                                                    \
    "rig", "status", "attach", "detach", "plug", "unplug", "error", "event", "set", "get",         \
        "respond", "fail", "failalways", "clear", "ranges"

/* Carries out the rig object's message SELECTOR ATOM..., one of
 * QUORBITSIM_RIG_MESSAGES, or posts why it cannot and changes nothing. Safe
 * on any thread. */
typedef void (*QuorbitSimRigMessage)(const char* selector, long argc, const QuorbitSimAtom* argv,
                                     const QuorbitSimRigReply* reply);

/* The name the entry point is exported under. */
#define QUORBITSIM_RIG_MESSAGE "QuorbitSim_rigMessage"

QUORBIT_END_C

#endif

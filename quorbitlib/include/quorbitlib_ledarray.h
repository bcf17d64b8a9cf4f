/* quorbitlib: the functions of the LED array channel type. Included by
 * quorbitlib.h, and complete on its own: it includes that header for the
 * common types.
 *
 * LED addresses and fade times (milliseconds) are unsigned 32-bit values, as
 * the channel's address and fade time bounds are; animation numbers are
 * signed 32-bit values, as the channel's animation identifier bounds are.
 * Colour arrays pass as (address of the first record, number of records). The
 * library copies colours, patterns and animation records during the call and
 * keeps no pointer to them. */
#ifndef QUORBITLIB_LEDARRAY_H
#define QUORBITLIB_LEDARRAY_H

#include "quorbitlib.h"

QUORBIT_BEGIN_C

QUORBIT_CHANNEL_TYPE(QuorbitLEDArray)

/* The colour of one LED: red, green, blue and white levels from 0 to 255, in
 * this order, 4 bytes with no padding. Arrays of colours are contiguous. */
typedef struct QuorbitLEDArray_Color {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t w;
} QuorbitLEDArray_Color;

/* An animation over the LEDs startAddress to endAddress: its pattern moves
 * one LED every `time` milliseconds, as animationType (a
 * Quorbit_LEDArrayAnimationType value) says. Four 32-bit fields, 16 bytes. */
typedef struct QuorbitLEDArray_Animation {
    uint32_t startAddress;
    uint32_t endAddress;
    uint32_t time;
    int32_t animationType;
} QuorbitLEDArray_Animation;

QUORBIT_GET_SET(QuorbitLEDArray, PowerEnabled, int32_t)
QUORBIT_GET(QuorbitLEDArray, MaxLEDCount, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MinLEDCount, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MaxAddress, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MinAddress, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MaxAnimationPatternCount, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MinAnimationPatternCount, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MaxAnimationID, int32_t)
QUORBIT_GET(QuorbitLEDArray, MinAnimationID, int32_t)
QUORBIT_GET(QuorbitLEDArray, MaxFadeTime, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MinFadeTime, uint32_t)
QUORBIT_GET_SET(QuorbitLEDArray, ColorOrder, Quorbit_LEDArrayColorOrder)
QUORBIT_GET_SET(QuorbitLEDArray, Gamma, double)
QUORBIT_GET(QuorbitLEDArray, MaxGamma, uint32_t)
QUORBIT_GET(QuorbitLEDArray, MinGamma, uint32_t)
QUORBIT_GET_SET(QuorbitLEDArray, Brightness, double)
QUORBIT_GET(QuorbitLEDArray, MaxBrightness, double)
QUORBIT_GET(QuorbitLEDArray, MinBrightness, double)

/* Sets one LED, fading from what it shows to the colour over fadeTime ms (0:
 * at once). */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setLED(QuorbitHandle ch, uint32_t address,
                                                     const QuorbitLEDArray_Color* color,
                                                     uint32_t fadeTime);
/* Sets the LEDs startAddress to endAddress from count colours, which repeat
 * over the range when it is longer (colours beyond its end are unused), each
 * LED fading over fadeTime ms. */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setLEDs(QuorbitHandle ch, uint32_t startAddress,
                                                      uint32_t endAddress,
                                                      const QuorbitLEDArray_Color* colors,
                                                      size_t count, uint32_t fadeTime);
/* Turns every LED off at once. */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_clearLEDs(QuorbitHandle ch);

/* Starts (or replaces) animation number `animation` with the pattern of
 * count colours and the range, time and type of the record. */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setAnimation(QuorbitHandle ch, int32_t animation,
                                                           const QuorbitLEDArray_Color* pattern,
                                                           size_t count,
                                                           const QuorbitLEDArray_Animation* record);
/* Stops a running animation; QUORBIT_ENOENT when none of that number runs. */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_stopAnimation(QuorbitHandle ch, int32_t animation);
/* Restarts every running animation from its first step, so that they move
 * in step. */
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_synchronizeAnimations(QuorbitHandle ch);

QUORBIT_END_C

#endif

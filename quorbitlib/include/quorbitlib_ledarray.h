/* quorbitlib: the functions of the LED array channel type. Included by
 * quorbitlib.h; include that header, not this one. */
#ifndef QUORBITLIB_LEDARRAY_H
#define QUORBITLIB_LEDARRAY_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

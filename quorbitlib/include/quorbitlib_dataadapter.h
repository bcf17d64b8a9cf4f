/* quorbitlib: the functions of the data adapter channel type. Included by
 * quorbitlib.h; include that header, not this one. */
#ifndef QUORBITLIB_DATAADAPTER_H
#define QUORBITLIB_DATAADAPTER_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

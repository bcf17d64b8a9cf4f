/* quorbitlib: the functions of the motor position controller channel type. Included by
 * quorbitlib.h; include that header, not this one. */
#ifndef QUORBITLIB_MOTOR_H
#define QUORBITLIB_MOTOR_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

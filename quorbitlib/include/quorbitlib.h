/* quorbitlib: the device library of the Quorbit family, as the plug-ins call
 * it. This build is the simulated rig: the same functions, backed by simulated
 * devices instead of hardware (its controls are in quorbitsim.h, which
 * plug-ins never include).
 *
 * Conventions:
 * - Every function but Quorbit_enumString and Quorbit_enumFromString returns a
 *   QuorbitReturnCode: QUORBIT_OK (0) on success, an error code otherwise.
 * - A failed call records the calling thread's last error (code, short text
 *   and a detail text that may be empty), which Quorbit_getLastError reports.
 *   A successful call leaves it as it was; a new thread has none.
 * - Channel functions take the channel handle first. A channel type's create
 *   and delete take the address of the handle.
 * - Callbacks are installed with a context pointer and run on the library's
 *   own threads. Deleting a handle stops every further callback and
 *   completion for it, and waits for one that is running on another thread.
 * - Asynchronous commands return at once; their completion follows on a
 *   library thread. Arguments are copied during the call.
 * - Texts the library returns stay valid until the next call on the same
 *   handle; copy them at once. */
#ifndef QUORBITLIB_H
#define QUORBITLIB_H

#include <stddef.h>
#include <stdint.h>

#include "quorbit_export.h"

#if defined(QUORBITLIB_BUILDING)
#define QUORBIT_API QUORBIT_EXPORT
#else
#define QUORBIT_API QUORBIT_IMPORT
#endif

QUORBIT_BEGIN_C

typedef struct QuorbitChannel* QuorbitHandle;
typedef int32_t QuorbitReturnCode;

/* A property's accessors, one line a property: QUORBIT_GET(Type, Name, T)
 * declares Type_getName(QuorbitHandle ch, T* value), QUORBIT_SET(Type, Name, T)
 * declares Type_setName(QuorbitHandle ch, T value), and QUORBIT_GET_SET both. */
#define QUORBIT_GET(type, name, ctype)                                                             \
    QUORBIT_API QuorbitReturnCode type##_get##name(QuorbitHandle ch, ctype* value);
#define QUORBIT_SET(type, name, ctype)                                                             \
    QUORBIT_API QuorbitReturnCode type##_set##name(QuorbitHandle ch, ctype value);
#define QUORBIT_GET_SET(type, name, ctype)                                                         \
    QUORBIT_GET(type, name, ctype)                                                                 \
    QUORBIT_SET(type, name, ctype)

/* Result codes. */
enum {
    QUORBIT_OK = 0x00,
    QUORBIT_EPERM = 0x01,         /* Not permitted */
    QUORBIT_ENOENT = 0x02,        /* No such entity */
    QUORBIT_ETIMEOUT = 0x03,      /* Timed out */
    QUORBIT_EIO = 0x05,           /* I/O error */
    QUORBIT_ENOMEMORY = 0x0C,     /* Out of memory */
    QUORBIT_EBUSY = 0x10,         /* Busy */
    QUORBIT_EUNSUPPORTED = 0x14,  /* Not supported */
    QUORBIT_EINVALID = 0x15,      /* Invalid argument */
    QUORBIT_ENOSPACE = 0x1C,      /* Buffer too small */
    QUORBIT_EWRONGDEVICE = 0x32,  /* Wrong channel type */
    QUORBIT_EUNKNOWNVAL = 0x33,   /* Unknown value */
    QUORBIT_ENOTATTACHED = 0x34,  /* Not attached */
    QUORBIT_EOUTOFRANGE = 0x36,   /* Out of range */
    QUORBIT_ECLOSED = 0x37,       /* Closed */
    QUORBIT_ENOTCONFIGURED = 0x38 /* Not configured */
};

/* Enumerations. Every value name is unique across all enumerations, so that
 * Quorbit_enumFromString needs the name alone. In C++ they are 32-bit, so
 * that any value the library or a caller hands over is representable. */
#ifdef __cplusplus
#define QUORBIT_ENUM(name) enum name : int32_t
#else
#define QUORBIT_ENUM(name) enum name
#endif

typedef QUORBIT_ENUM(Quorbit_ChannelClass){
    CHANNEL_CLASS_NOTHING = 0, CHANNEL_CLASS_HUB = 1, CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER = 2,
    CHANNEL_CLASS_LED_ARRAY = 3, CHANNEL_CLASS_DATA_ADAPTER = 4} Quorbit_ChannelClass;

typedef QUORBIT_ENUM(Quorbit_ChannelSubclass){
    CHANNEL_SUBCLASS_NONE = 1, CHANNEL_SUBCLASS_MOTOR_DC = 2, CHANNEL_SUBCLASS_MOTOR_BLDC = 3,
    CHANNEL_SUBCLASS_LED_RGBW = 4} Quorbit_ChannelSubclass;

typedef QUORBIT_ENUM(Quorbit_DeviceClass){
    DEVICE_CLASS_NOTHING = 0, DEVICE_CLASS_HUB = 1, DEVICE_CLASS_MOTOR_CONTROLLER = 2,
    DEVICE_CLASS_LED_DRIVER = 3, DEVICE_CLASS_ADAPTER = 4} Quorbit_DeviceClass;

typedef QUORBIT_ENUM(Quorbit_DeviceID){
    DEVICE_ID_NOTHING = 0, DEVICE_ID_QH0600 = 100, /* six-port hub */
    DEVICE_ID_QM1100 = 110,                        /* brushless motor position controller */
    DEVICE_ID_QL2100 = 120,                        /* addressable RGBW LED driver */
    DEVICE_ID_QD3100 = 130                         /* SPI and I2C data adapter */
} Quorbit_DeviceID;

/* Motor position controller. */
typedef QUORBIT_ENUM(Quorbit_FanMode){FAN_MODE_OFF = 1, FAN_MODE_ON = 2,
                                      FAN_MODE_AUTO = 3} Quorbit_FanMode;

typedef QUORBIT_ENUM(Quorbit_EncoderIOMode){
    ENCODER_IO_MODE_PUSH_PULL = 1, ENCODER_IO_MODE_LINE_DRIVER_2K2 = 2,
    ENCODER_IO_MODE_LINE_DRIVER_10K = 3, ENCODER_IO_MODE_OPEN_COLLECTOR_2K2 = 4,
    ENCODER_IO_MODE_OPEN_COLLECTOR_10K = 5} Quorbit_EncoderIOMode;

typedef QUORBIT_ENUM(Quorbit_PositionType){POSITION_TYPE_ENCODER = 1,
                                           POSITION_TYPE_HALL_SENSOR = 2} Quorbit_PositionType;

/* LED array. */
typedef QUORBIT_ENUM(Quorbit_LEDArrayColorOrder){
    LED_COLOR_ORDER_RGB = 1, LED_COLOR_ORDER_GRB = 2, LED_COLOR_ORDER_RGBW = 3,
    LED_COLOR_ORDER_GRBW = 4} Quorbit_LEDArrayColorOrder;

typedef QUORBIT_ENUM(Quorbit_LEDArrayAnimationType){
    LED_ANIMATION_TYPE_FORWARD_SCROLL = 1, LED_ANIMATION_TYPE_REVERSE_SCROLL = 2,
    LED_ANIMATION_TYPE_RANDOMIZE = 3, LED_ANIMATION_TYPE_FORWARD_SCROLL_MIRROR = 4,
    LED_ANIMATION_TYPE_REVERSE_SCROLL_MIRROR = 5} Quorbit_LEDArrayAnimationType;

/* Data adapter. */
typedef QUORBIT_ENUM(Quorbit_DataAdapterFrequency){
    FREQUENCY_10KHZ = 1, FREQUENCY_100KHZ = 2, FREQUENCY_400KHZ = 3,
    FREQUENCY_1MHZ = 4,  FREQUENCY_4MHZ = 5,   FREQUENCY_8MHZ = 6} Quorbit_DataAdapterFrequency;

typedef QUORBIT_ENUM(Quorbit_DataAdapterSPIMode){SPI_MODE_0 = 0, SPI_MODE_1 = 1, SPI_MODE_2 = 2,
                                                 SPI_MODE_3 = 3} Quorbit_DataAdapterSPIMode;

typedef QUORBIT_ENUM(Quorbit_DataAdapterSPIChipSelect){
    SPI_CHIP_SELECT_ACTIVE_LOW = 1, SPI_CHIP_SELECT_ACTIVE_HIGH = 2, SPI_CHIP_SELECT_FORCE_LOW = 3,
    SPI_CHIP_SELECT_FORCE_HIGH = 4} Quorbit_DataAdapterSPIChipSelect;

typedef QUORBIT_ENUM(Quorbit_DataAdapterEndianness){
    ENDIANNESS_MSB_FIRST = 1, ENDIANNESS_LSB_FIRST = 2} Quorbit_DataAdapterEndianness;

typedef QUORBIT_ENUM(Quorbit_DataAdapterVoltage){
    DATA_ADAPTER_VOLTAGE_EXTERN = 1, DATA_ADAPTER_VOLTAGE_1_8V = 2, DATA_ADAPTER_VOLTAGE_2_5V = 3,
    DATA_ADAPTER_VOLTAGE_3_3V = 4, DATA_ADAPTER_VOLTAGE_5_0V = 5} Quorbit_DataAdapterVoltage;

/* Callbacks. */
typedef void (*Quorbit_OnAttachCallback)(QuorbitHandle ch, void* ctx);
typedef void (*Quorbit_OnDetachCallback)(QuorbitHandle ch, void* ctx);
typedef void (*Quorbit_OnErrorCallback)(QuorbitHandle ch, void* ctx, int32_t code,
                                        const char* description);
/* A channel event carrying one value (motor position updates and the like). */
typedef void (*Quorbit_OnValueCallback)(QuorbitHandle ch, void* ctx, double value);
/* The completion of an asynchronous command. */
typedef void (*Quorbit_AsyncCallback)(QuorbitHandle ch, void* ctx, int32_t code);

/* ---- Library-wide ----------------------------------------------------- */

QUORBIT_API QuorbitReturnCode Quorbit_getLibraryVersion(const char** version);

/* Reports the calling thread's last error. Without a buffer, *length becomes
 * the number of bytes the detail text needs, its terminating zero included (0
 * when there is no detail). With a buffer of *length bytes it receives the
 * detail; QUORBIT_ENOSPACE when it is too small. *code and *text (the short
 * text, owned by the library) are set in both cases. */
QUORBIT_API QuorbitReturnCode Quorbit_getLastError(int32_t* code, const char** text, char* buffer,
                                                   size_t* length);

/* The name of an enumeration value, as the type's name gives it ("ChannelClass",
 * "DeviceID", ...); NULL for an unknown type or value. */
QUORBIT_API const char* Quorbit_enumString(const char* type, int32_t value);
/* The value of an enumeration name; -1 when no enumeration has that name. */
QUORBIT_API int32_t Quorbit_enumFromString(const char* name);

/* ---- Channel types ---------------------------------------------------- */

/* A channel type's create and delete, declared in its own header with its
 * functions: QUORBIT_CHANNEL_TYPE(Type) declares Type_create(QuorbitHandle* ch)
 * and Type_delete(QuorbitHandle* ch). */
#define QUORBIT_CHANNEL_TYPE(type)                                                                 \
    QUORBIT_API QuorbitReturnCode type##_create(QuorbitHandle* ch);                                \
    QUORBIT_API QuorbitReturnCode type##_delete(QuorbitHandle* ch);

/* ---- Opening and addressing ------------------------------------------- */

/* Opens the channel and returns at once; the attach callback follows when a
 * matching device channel is found. -1 in an address field means any. */
QUORBIT_API QuorbitReturnCode Quorbit_open(QuorbitHandle ch);
QUORBIT_API QuorbitReturnCode Quorbit_close(QuorbitHandle ch);

QUORBIT_API QuorbitReturnCode Quorbit_setOnAttachHandler(QuorbitHandle ch,
                                                         Quorbit_OnAttachCallback fn, void* ctx);
QUORBIT_API QuorbitReturnCode Quorbit_setOnDetachHandler(QuorbitHandle ch,
                                                         Quorbit_OnDetachCallback fn, void* ctx);
QUORBIT_API QuorbitReturnCode Quorbit_setOnErrorHandler(QuorbitHandle ch,
                                                        Quorbit_OnErrorCallback fn, void* ctx);

/* ---- Common channel properties ---------------------------------------- */

QUORBIT_GET(Quorbit, Attached, int32_t)
QUORBIT_GET(Quorbit, IsOpen, int32_t)
QUORBIT_GET(Quorbit, IsChannel, int32_t)
QUORBIT_GET_SET(Quorbit, IsLocal, int32_t)
QUORBIT_GET_SET(Quorbit, IsRemote, int32_t)
QUORBIT_GET_SET(Quorbit, ServerName, const char*)
QUORBIT_GET(Quorbit, ServerPeerName, const char*)
QUORBIT_GET(Quorbit, ServerHostname, const char*)
QUORBIT_GET(Quorbit, ServerUniqueName, const char*)
QUORBIT_GET_SET(Quorbit, Channel, int32_t)
QUORBIT_GET(Quorbit, ChannelClass, Quorbit_ChannelClass)
QUORBIT_GET(Quorbit, ChannelClassName, const char*)
QUORBIT_GET(Quorbit, ChannelName, const char*)
QUORBIT_GET(Quorbit, ChannelSubclass, Quorbit_ChannelSubclass)
QUORBIT_GET(Quorbit, DeviceClass, Quorbit_DeviceClass)
QUORBIT_GET(Quorbit, DeviceClassName, const char*)
QUORBIT_GET(Quorbit, DeviceID, Quorbit_DeviceID)
QUORBIT_GET_SET(Quorbit, DeviceLabel, const char*)
QUORBIT_GET(Quorbit, DeviceName, const char*)
QUORBIT_GET_SET(Quorbit, DeviceSerialNumber, int32_t)
QUORBIT_GET(Quorbit, DeviceSKU, const char*)
QUORBIT_GET(Quorbit, DeviceVersion, int32_t)
QUORBIT_GET_SET(Quorbit, IsHubPortDevice, int32_t)
QUORBIT_GET_SET(Quorbit, HubPort, int32_t)
QUORBIT_GET(Quorbit, HubPortCount, int32_t)
QUORBIT_GET_SET(Quorbit, HubPortSpeed, uint32_t)
QUORBIT_GET(Quorbit, HubPortSupportsSetSpeed, int32_t)
QUORBIT_GET(Quorbit, HubPortSupportsAutoSetSpeed, int32_t)
QUORBIT_GET(Quorbit, MaxHubPortSpeed, uint32_t)
QUORBIT_GET(Quorbit, WEFTDeviceSupportsSetSpeed, int32_t)
QUORBIT_GET(Quorbit, WEFTDeviceSupportsAutoSetSpeed, int32_t)
QUORBIT_GET(Quorbit, MaxWEFTDeviceSpeed, uint32_t)
QUORBIT_GET_SET(Quorbit, ChannelPersistence, int32_t)

QUORBIT_END_C

/* The functions of each channel type of their own. */
#include "quorbitlib_dataadapter.h"
#include "quorbitlib_ledarray.h"
#include "quorbitlib_motor.h"

#endif

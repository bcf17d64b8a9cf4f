# Every motor property message against the simulated controller's defaults,
# then every setter with a value in range, read back by its getter.
new motor QuorbitMotorPositionController
motor getDataInterval
motor getMinDataInterval
motor getMaxDataInterval
motor getDataRate
motor getMinDataRate
motor getMaxDataRate
motor getCurrentLimit
motor getMaxCurrentLimit
motor getMinCurrentLimit
motor getSurgeCurrentLimit
motor getMaxSurgeCurrentLimit
motor getMinSurgeCurrentLimit
motor getCurrentRegulatorGain
motor getActiveCurrentLimit
motor getDutyCycle
motor getEngaged
motor getMaxCurrentRegulatorGain
motor getMinCurrentRegulatorGain
motor getVelocityLimit
motor getMinVelocityLimit
motor getMaxVelocityLimit
motor getMaxAcceleration
motor getMinAcceleration
motor getAcceleration
motor getTargetPosition
motor getPosition
motor getMaxPosition
motor getMinPosition
motor getEnableExpectedPosition
motor getExpectedPosition
motor getRescaleFactor
motor getFanMode
motor getDeadBand
motor getKp
motor getKd
motor getKi
motor getIOMode
motor getStallVelocity
motor getMinStallVelocity
motor getMaxStallVelocity
motor getMaxFailsafeTime
motor getMinFailsafeTime
motor getInductance
motor getMaxInductance
motor getMinInductance
motor getPositionType
motor getFailsafeCurrentLimit
motor getFailsafeBrakingEnabled
motor getNormalizePID

# A setter answers nothing; its getter reads the new value (the data
# interval and the data rate are one setting, the current limit is the
# active one).
motor setDataInterval 250
motor getDataInterval
motor getDataRate
motor setDataRate 8.
motor getDataRate
motor getDataInterval
motor setCurrentLimit 3.5
motor getCurrentLimit
motor getActiveCurrentLimit
motor setSurgeCurrentLimit 7.25
motor getSurgeCurrentLimit
motor setCurrentRegulatorGain 12.5
motor getCurrentRegulatorGain
motor setEngaged 1
motor getEngaged
motor setVelocityLimit 2500.
motor getVelocityLimit
motor setAcceleration 12000.
motor getAcceleration
motor setTargetPosition 0.
motor getTargetPosition
motor setEnableExpectedPosition 0
motor getEnableExpectedPosition
motor setRescaleFactor 0.25
motor getRescaleFactor
motor setFanMode FAN_MODE_ON
motor getFanMode
motor setDeadBand 0.5
motor getDeadBand
motor setKp 80.
motor getKp
motor setKd 1.5
motor getKd
motor setKi 7.5
motor getKi
motor setIOMode ENCODER_IO_MODE_LINE_DRIVER_10K
motor getIOMode
motor setStallVelocity 250.
motor getStallVelocity
motor setInductance 0.0005
motor getInductance
motor setPositionType POSITION_TYPE_HALL_SENSOR
motor getPositionType
motor setFailsafeCurrentLimit 1.5
motor getFailsafeCurrentLimit
motor setFailsafeBrakingEnabled 1
motor getFailsafeBrakingEnabled
motor setNormalizePID 1
motor getNormalizePID

# What the setters hand the library, and its refusals: out of range, and a
# name that is no value of the enumeration (converted to -1).
trace on
motor setDataInterval 4294967295
motor setDataInterval 19
motor setDataRate 50.5
motor setVelocityLimit -1.
motor setAcceleration 0.
motor setTargetPosition 1000000.5
motor setInductance 1.
motor setFanMode FAN_MODE_TURBO
motor setIOMode bogus
# A name of another type is refused too: it would convert to FAN_MODE_AUTO.
motor setFanMode LED_COLOR_ORDER_RGBW
motor getFanMode
motor setPositionType POSITION_TYPE_HALL_SENSOR
motor setEngaged 0
trace off

# With ranges off the library takes every value.
sim ranges off
motor setVelocityLimit 20000.
motor getVelocityLimit
sim ranges on

# Values reach the patch unchanged: a double that needs its precision, an
# unsigned value of 2^31 and more, a negative signed value.
sim set motor DataRate 1000.0000001
motor getDataRate
sim set motor Position 1000.0000001
motor getPosition
sim set motor MinDataInterval 2147483648
motor getMinDataInterval
sim set motor MaxFailsafeTime 4294967295
motor getMaxFailsafeTime
sim set motor Engaged -1
motor getEngaged
sim set motor NormalizePID -2147483648
motor getNormalizePID

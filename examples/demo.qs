# A tour of the simulated rig: one object of each plug-in class.
echo --- three objects attach to the rig's three channels
new motor QuorbitMotorPositionController
new leds QuorbitLEDArray
new adapter QuorbitDataAdapter serialnumber=682145 hubport=2

echo --- what the channels say about themselves
motor getDeviceName
motor getDeviceSKU
leds getChannelClass
leds getHubPort
adapter getDeviceID
adapter getLibraryVersion

echo --- naming a device
leds setDeviceLabel "stage left"
leds getDeviceLabel

echo --- changing an addressing attribute reopens the channel
trace on
motor hubport 0
trace off

echo --- the device goes away and comes back and reports an error
sim detach leds
leds getDeviceName
sim attach leds
sim error leds 9 "supply voltage is low"

echo --- a refused call carries the library's own detail
adapter setHubPortSpeed 5000000

echo --- the motor: engaged and started it reports every 250 ms while it moves
motor getVelocityLimit
motor getAcceleration
motor setDataInterval 250
motor setEngaged 1
motor start
echo --- up to speed then cruising then braking to a stop at 1000
motor setTargetPosition 1000.
wait 500
echo --- half a second
wait 500
echo --- one second
wait 1000
echo --- stopped it is silent and its getters still answer
motor stop
motor getPosition
motor setEngaged 0
motor getEngaged

echo --- LEDs: one at once and a range of three that repeats two colours
leds setLED 0 255 0 0
leds setLEDs 1 3 0 0 255 0 0 255 0 0
sim leds leds 0 3
echo --- LED 0 fades to white over one second
leds setLED 0 0 0 0 255 1000
wait 500
sim leds leds 0 0
wait 500
sim leds leds 0 0
echo --- an animation described in a dictionary moves one LED every 100 ms
dict chase {"pattern": [{"r": 255}, {"g": 255}, {"b": 255}], "startAddress": 10, "endAddress": 13, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
leds setAnimation 1 chase
sim leds leds 10 13
wait 100
sim leds leds 10 13
leds stopAnimation 1
echo --- a bad level is caught before it reaches the device
leds setLED 0 256 0 0

echo --- I2C: store 17 34 51 from register 16 of the memory at address 80 and read them back
adapter i2cSendReceive 80 16 17 34 51 0
adapter i2cSendReceive 80 16 3
echo --- the same read as a transaction that sends 1 byte and reads 3
adapter i2cComplexTransaction 80 s1r3 16
echo --- nothing answers at address 33
adapter i2cSendReceive 33 1
echo --- SPI: the peripheral answers each packet with its bytes inverted
adapter sendPacketWaitResponse 1 2 255

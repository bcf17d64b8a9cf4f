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

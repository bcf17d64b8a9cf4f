# A mistyped class, creation key, attribute argument, message or attribute
# gets the closest name as a hint on standard error; the output is what the
# host and the plug-ins print without it.
new motor QuorbitMotorPositionControler
new bad QuorbitLEDArray serialnumbr=682145
new led QuorbitLEDArray serialnumber=682145 @hubprot 1
led getDeviceNme
led hubprot 1
led getDeviceName

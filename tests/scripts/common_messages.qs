# Every common channel message on one object, with the reply kind of each.
new led QuorbitLEDArray
led getLibraryVersion
led getAttached
led getIsOpen
led getIsChannel
led getIsLocal
led setIsLocal 1
led getIsRemote
led setIsRemote 0
led getServerName
led setServerName quorbit-bench
led getServerPeerName
led getServerHostname
led getServerUniqueName
led getChannel
led setChannel 0
led getChannelClass
led getChannelClassName
led getChannelName
led getChannelSubclass
led getDeviceClass
led getDeviceClassName
led getDeviceID
led getDeviceLabel
led setDeviceLabel "front bench"
led getDeviceLabel
led getDeviceName
led getDeviceSerialNumber
led setDeviceSerialNumber 682145
led getDeviceSKU
led getDeviceVersion
led getIsHubPortDevice
led setIsHubPortDevice 0
led getHubPort
led setHubPort 1
led getHubPortCount
led getHubPortSpeed
led setHubPortSpeed 230400
led getHubPortSpeed
led getHubPortSupportsSetSpeed
led getHubPortSupportsAutoSetSpeed
led getMaxHubPortSpeed
led getWEFTDeviceSupportsSetSpeed
led getWEFTDeviceSupportsAutoSetSpeed
led getMaxWEFTDeviceSpeed
led getChannelPersistence
led setChannelPersistence 1
led getChannelPersistence

# A speed above the maximum is refused while ranges are on.
led setHubPortSpeed 5000000
sim ranges off
led setHubPortSpeed 5000000
led getHubPortSpeed
sim ranges on

# Unsigned values with the top bit set stay positive; signed ones keep their sign.
sim set led MaxHubPortSpeed 4294967295
sim set led MaxWEFTDeviceSpeed 2147483648
sim set led DeviceVersion -1
led getMaxHubPortSpeed
led getMaxWEFTDeviceSpeed
led getDeviceVersion

# Refusals of the library: with its detail, or its code when it has none.
sim fail Quorbit_getDeviceLabel 5
led getDeviceLabel
sim detach led
led getDeviceName
led getAttached
led getLibraryVersion

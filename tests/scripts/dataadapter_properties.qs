# quorbit-sim: --trace
# The data adapter's sixteen property messages: replies under their
# selectors (the two SPI ones keep their capitals), enumerations by name,
# setters silent, refusals posted with the library's detail.
new adapter QuorbitDataAdapter
adapter getMaxSendPacketLength
adapter getMaxReceivePacketLength
adapter getFrequency
adapter getDataBits
adapter getMinDataBits
adapter getMaxDataBits
adapter getSPIMode
adapter getSPIChipSelect
adapter getEndianness
adapter getDataAdapterVoltage

# Setters hand over the value and reply nothing.
adapter setFrequency FREQUENCY_400KHZ
adapter setDataBits 16
adapter setSPIMode SPI_MODE_1
adapter setSPIChipSelect SPI_CHIP_SELECT_ACTIVE_HIGH
adapter setEndianness ENDIANNESS_LSB_FIRST
adapter setDataAdapterVoltage DATA_ADAPTER_VOLTAGE_1_8V
trace off
adapter getFrequency
adapter getDataBits
adapter getSPIMode
adapter getSPIChipSelect
adapter getEndianness
adapter getDataAdapterVoltage

# The library judges values: out of range, unknown names, wrong argument kinds.
adapter setDataBits 3
adapter setDataBits 65
adapter setSPIMode SPI_MODE_7
adapter setFrequency 1000000
adapter setDataBits 12.9
adapter getDataBits

# A failed getter outputs nothing; without a detail the code is shown.
sim fail QuorbitDataAdapter_getSPIMode 5 "bus reset in progress"
adapter getSPIMode
sim fail QuorbitDataAdapter_getMaxReceivePacketLength 52
adapter getMaxReceivePacketLength
sim detach adapter
adapter getFrequency
adapter setFrequency FREQUENCY_1MHZ
sim attach adapter

# start and stop change nothing visible.
adapter start
adapter getSPIChipSelect
adapter stop

# A value an enumerated message refuses gets the values of its enumeration as
# a hint on standard error, with the one meant when the name was given
# without its type's prefix or with a slip; the output is the plug-in's post.
new led QuorbitLEDArray
led setColorOrder GRB
led setColorOrder LED_COLOR_ORDER_GBRW
new adapter QuorbitDataAdapter
adapter setEndianness SPI_MODE_1
led setColorOrder LED_COLOR_ORDER_RGB

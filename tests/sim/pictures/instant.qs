# Marks of one instant, each drawn apart with its foot at its time: a data
# adapter with a long name sends six packets at once, two of them refused;
# a motor's stream started and stopped at one instant and started again; a
# LED array set and cleared at once (it never lights, so it has no band).
new adapter_with_a_name_much_longer_than_its_label QuorbitDataAdapter
adapter_with_a_name_much_longer_than_its_label sendPacket 1
adapter_with_a_name_much_longer_than_its_label sendPacket 1 2
adapter_with_a_name_much_longer_than_its_label sendPacketAsync 1 2 3
adapter_with_a_name_much_longer_than_its_label sendPacketWaitResponse 1 2 3 4
adapter_with_a_name_much_longer_than_its_label sendPacket 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65
adapter_with_a_name_much_longer_than_its_label sendPacketAsync
new motor QuorbitMotorPositionController
motor start
motor stop
motor start
motor setEngaged 1
motor setTargetPosition 10
new leds QuorbitLEDArray
leds setLED 3 255 255 255
leds clearLEDs
wait 1000
motor stop
wait 10

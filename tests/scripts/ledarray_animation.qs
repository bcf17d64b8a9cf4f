# quorbit-sim: --trace
# "setAnimation": the faults of its atoms and of the dictionary it names,
# each with its own text, tested in order and followed by no library call;
# the dictionary and the pattern array are given back on every path.
# "stopAnimation" and "synchronizeAnimations" are one call each.
new l QuorbitLEDArray
dict scroll {"pattern": [{"r": 255}, {"g": 128, "w": 7}, {}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL", "note": "ignored"}

echo --- with and without the word dictionary
l setAnimation 1 scroll
l setAnimation 2 dictionary scroll
refs scroll

echo --- the atoms
l setAnimation 1
l setAnimation 1 dictionary scroll extra
l setAnimation 1.5 scroll
l setAnimation x scroll
l setAnimation 1 dict scroll
l setAnimation 1 5 scroll
l setAnimation 1 dictionary 5
l setAnimation 1 5
l setAnimation 1 nosuch
l setAnimation 1 dictionary "no such"
refs scroll

echo --- the pattern
dict nopattern {"startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 nopattern
refs nopattern
dict single {"pattern": {"r": 1}, "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 single
refs single
dict empty {"pattern": [], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 empty
refs empty
dict elements {"pattern": [{"r": 1}, 5, "red", [1, 2]], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 elements
refs elements
dict symbol {"pattern": ["red"], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 symbol
dict array {"pattern": [[1, 2]], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 array
dict red {"pattern": [{"r": 256}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 red
dict green {"pattern": [{}, {"g": -1}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 green
dict blue {"pattern": [{"r": 255, "g": 255, "b": 300}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 blue
dict white {"pattern": [{"w": 4294967296}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 white
refs white
stats

echo --- the whole pattern is tested before the other keys
dict both {"pattern": [{"b": 999}], "startAddress": 0, "endAddress": 5, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 both

echo --- a level that is no integer is as good as absent
dict float {"pattern": [{"r": 1.5, "g": "high", "b": 3}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 float

echo --- the range and time and type
dict nostart {"pattern": [{}], "endAddress": 5, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 nostart
dict noend {"pattern": [{}], "startAddress": 0, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 noend
dict notime {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 1.5, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 notime
dict notype {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100}
l setAnimation 1 notype
dict numbertype {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": 1}
l setAnimation 1 numbertype
dict badtype {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "SPIRAL"}
l setAnimation 1 badtype
refs badtype
stats

echo --- names and texts from the patch are shown as they are
l setAnimation 1 "100%s %n"
dict percent {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "%s%n%x"}
l setAnimation 1 percent

echo --- values narrowed to 32 bits and judged by the library
dict wide {"pattern": [{"r": 9}], "startAddress": 4294967298, "endAddress": 4294967301, "time": -1, "animationType": "LED_ANIMATION_TYPE_REVERSE_SCROLL"}
l setAnimation 4294967299 wide
dict othertype {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "SPI_MODE_0"}
l setAnimation 1 othertype
# A name of another type that would convert to a forward scroll.
dict fantype {"pattern": [{}], "startAddress": 0, "endAddress": 5, "time": 100, "animationType": "FAN_MODE_OFF"}
l setAnimation 1 fantype
l setAnimation 8 scroll
sim set l MaxAnimationPatternCount 2
l setAnimation 1 scroll
sim set l MaxAnimationPatternCount 256
sim fail QuorbitLEDArray_setAnimation 0x0c "animation memory is full"
l setAnimation 1 scroll
refs scroll
stats

echo --- stopping and synchronizing
l synchronizeAnimations
l stopAnimation 2
l stopAnimation 2
l stopAnimation 4294967297
l stopAnimation -1
sim fail QuorbitLEDArray_synchronizeAnimations 0x05 "LED bus fault"
l synchronizeAnimations

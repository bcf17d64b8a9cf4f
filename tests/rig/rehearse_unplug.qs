# The example patch "rehearse an unplug": the motor streams once it has
# attached, the rig object pulls its device out and plugs it back in, and the
# attach state and the stream follow.
patch ../../rig/rehearse-an-unplug.maxpat
wait 300
click unplug
wait 200
click plug
wait 200

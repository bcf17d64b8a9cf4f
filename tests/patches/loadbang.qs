# quorbit-sim: --strict
# When the patch is made, its loadbang boxes bang in file order, a
# subpatcher's where its box stands; a dict box registers its embedded data
# under its name first.
patch loadbang.maxpat
refs chase
wait 10
click anim
wait 150
sim leds leds 10 13

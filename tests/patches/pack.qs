# quorbit-sim: --strict
# pack holds one atom per argument (a number that number, i and f zero, s the
# empty symbol, another symbol that symbol): an atom at inlet i replaces the
# i-th, converted to its kind (a number for a symbol slot is refused), and at
# the left inlet sends them all; a list at the left fills from the first. pak
# sends at every inlet. unpack sends a list's atoms from its rightmost outlet
# to its leftmost, each converted to its outlet's kind (none where the kinds
# differ); without arguments it has two int outlets.
patch pack.maxpat
pk bang
click to1
click to0
click to2
click to3
click to3s
pk bang
click pk_list
pk 7
pk symbol x
click pa1
click pa_list
pa bang
pa 2.9
up 3.9 2 sym extra
up list x 1
up 8
up2 1 2 3
up2 foo

# quorbit-sim: --strict
# A message leaves an outlet along its lines from right to left by the
# position of the box each leads to (its patching_rect, or its
# presentation_rect when only that is given), lines to boxes at the same
# position in file order; each is followed to its end before the next. A
# trigger sends right to left.
patch order.maxpat
click fan
click deep
tr bang

# Draws the picture of SCRIPT to ACTUAL with quorbit-sim (SIM, run through
# EMULATOR, its arguments separated by "|") and checks that it is the
# committed picture COMMITTED, byte for byte.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${SIM} --svg ${ACTUAL} ${SCRIPT}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorbit-sim --svg ended with ${status}: ${errors}")
endif()
file(READ ${ACTUAL} actual HEX)
file(READ ${COMMITTED} committed HEX)
if(NOT actual STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} is not the picture ${SCRIPT} draws now (${ACTUAL}): "
                      "build the target update-picture")
endif()

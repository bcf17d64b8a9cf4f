# Runs quorbit-sim with ARGS (a ;-list) and checks its exit status and, when
# ERRORS is given, that standard error is exactly ERRORS and standard output
# empty; when OUTPUT is given (it may be empty), that standard output is
# exactly OUTPUT. EMULATOR: the program that runs SIM, its arguments separated
# by "|" (empty for a native SIM).
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${SIM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE errors INPUT_FILE ${INPUT} TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}: ${errors}")
endif()
if(DEFINED ERRORS AND (NOT errors STREQUAL "${ERRORS}\n" OR NOT output STREQUAL ""))
  message(FATAL_ERROR "standard error \"${errors}\", expected \"${ERRORS}\"; output \"${output}\"")
endif()
if(DEFINED OUTPUT AND NOT output STREQUAL "${OUTPUT}")
  message(FATAL_ERROR "standard output \"${output}\", expected \"${OUTPUT}\"")
endif()

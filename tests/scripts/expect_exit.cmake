# Runs quorbit-sim with ARGS (a ;-list) and checks its exit status.
execute_process(COMMAND ${SIM} ${ARGS} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors
  INPUT_FILE ${INPUT} TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}: ${errors}")
endif()

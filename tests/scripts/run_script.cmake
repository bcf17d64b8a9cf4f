# Runs one quorbit-sim script and compares what it prints with the expected
# output, character for character. A script may begin with comment lines that
# set how it is run:
#   # quorbit-sim: --trace        command-line options
#   # expect-exit: 2              the exit status (0 without this line)
file(STRINGS ${SCRIPT} header LIMIT_COUNT 5)
set(options "")
set(expected_status 0)
foreach(line IN LISTS header)
  if(line MATCHES "^# quorbit-sim:(.*)$")
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-exit: *([0-9]+)")
    set(expected_status ${CMAKE_MATCH_1})
  endif()
endforeach()

execute_process(
  COMMAND ${SIM} ${options} ${SCRIPT}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
file(WRITE ${ACTUAL} "${actual}")
file(READ ${EXPECTED} expected)

if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\n${errors}\n${actual}")
endif()
if(errors MATCHES "came off the main thread")
  message(FATAL_ERROR "${errors}")
endif()
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${ACTUAL})")
endif()

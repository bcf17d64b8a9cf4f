# Runs one quorbit-sim script and compares what it prints with the expected
# output, character for character; when NAME.err is there beside NAME.out,
# standard error must be exactly that too (the hints for a person), else it is
# not looked at. A script may begin with comment lines that set how it is run:
#   # quorbit-sim: --trace        command-line options
#   # expect-exit: 2              the exit status (0 without this line)
#   # command-line: --list X      the whole command line: the script itself is
#                                 not passed (its lines are comments only)
file(STRINGS ${SCRIPT} header LIMIT_COUNT 5)
set(options "")
set(script ${SCRIPT})
set(expected_status 0)
foreach(line IN LISTS header)
  if(line MATCHES "^# quorbit-sim:(.*)$")
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# command-line:(.*)$")
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
    set(script "")
  elseif(line MATCHES "^# expect-exit: *([0-9]+)")
    set(expected_status ${CMAKE_MATCH_1})
  endif()
endforeach()

execute_process(
  COMMAND ${SIM} ${options} ${script}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
file(WRITE ${ACTUAL} "${actual}")
file(READ ${EXPECTED} expected)
string(REGEX REPLACE "\\.out$" ".err" expected_errors_file "${EXPECTED}")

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
if(EXISTS ${expected_errors_file})
  file(READ ${expected_errors_file} expected_errors)
  if(NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "standard error differs from ${expected_errors_file}:\n${errors}")
  endif()
endif()

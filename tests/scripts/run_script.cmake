# Runs one quorbit-sim script and compares what it prints with the expected
# output, character for character; when NAME.err is there beside NAME.out,
# standard error must be exactly that too (the hints for a person), else it is
# not looked at. A script may begin with comment lines that set how it is run:
#   # quorbit-sim: --trace        command-line options
#   # expect-exit: 2              the exit status (0 without this line)
#   # command-line: --list X      the whole command line: the script itself is
#                                 not passed (its lines are comments only)
#
# EMULATOR: the program that runs SIM, its arguments separated by "|" (empty
# for a native SIM). QUORBIT_HOST=strict in the environment runs every script
# with "--host strict", which must print the same.
include(${CMAKE_CURRENT_LIST_DIR}/same_output.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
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

# The output goes to a file and is compared byte for byte: execute_process
# and file(READ) both drop the "\r" of a "\r\n", which would hide a program
# that ends its lines the Windows way.
if("$ENV{QUORBIT_HOST}" STREQUAL "strict")
  list(PREPEND options --host strict)
endif()
execute_process(
  COMMAND ${emulator} ${SIM} ${options} ${script}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
string(REGEX REPLACE "\\.out$" ".err" expected_errors_file "${EXPECTED}")

if(NOT status STREQUAL expected_status)
  file(READ ${ACTUAL} actual)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\n${errors}\n${actual}")
endif()
if(errors MATCHES "came off the main thread")
  message(FATAL_ERROR "${errors}")
endif()
expect_same_output(${EXPECTED} ${ACTUAL})
if(EXISTS ${expected_errors_file})
  file(READ ${expected_errors_file} expected_errors)
  if(NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "standard error differs from ${expected_errors_file}:\n${errors}")
  endif()
endif()

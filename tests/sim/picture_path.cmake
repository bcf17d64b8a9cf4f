# Runs quorbit-sim --svg PICTURE (SIM through EMULATOR, its arguments
# separated by "|"), then ARGS, with standard input INPUT, and checks that the
# picture's path is refused before any line runs: exit status 2, standard
# error "quorbit-sim: cannot write PICTURE" alone, nothing on standard output,
# and a file at PICTURE left as it was.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
set(before "")
if(NOT PICTURE STREQUAL "" AND EXISTS "${PICTURE}" AND NOT IS_DIRECTORY "${PICTURE}")
  file(READ "${PICTURE}" before HEX)
endif()
execute_process(COMMAND ${emulator} ${SIM} --svg "${PICTURE}" ${args} RESULT_VARIABLE status
  OUTPUT_VARIABLE output ERROR_VARIABLE errors INPUT_FILE ${INPUT} TIMEOUT 60)
if(NOT status STREQUAL "2")
  message(FATAL_ERROR "exit status ${status}, expected 2: ${errors}")
endif()
if(NOT errors STREQUAL "quorbit-sim: cannot write ${PICTURE}\n" OR NOT output STREQUAL "")
  message(FATAL_ERROR "standard error \"${errors}\", expected \"quorbit-sim: cannot write "
                      "${PICTURE}\"; output \"${output}\"")
endif()
if(NOT before STREQUAL "")
  file(READ "${PICTURE}" after HEX)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${PICTURE} was written over")
  endif()
endif()

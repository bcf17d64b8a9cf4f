# The rig object's reference pages, written by hand, hold the messages the
# class registers, in its order: those quorbit-sim --list prints, against the
# methods of QuorbitRig.maxref.xml and the rows of the Markdown page's table.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${SIM} --list QuorbitRig OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorbit-sim --list QuorbitRig: status ${status}")
endif()
string(REGEX MATCHALL "message [a-z]+" registered "${listing}")
string(REPLACE "message " "" registered "${registered}")

file(READ ${REFPAGE} refpage)
string(REGEX MATCHALL "<method name=\"[a-z]+\">" methods "${refpage}")
string(REGEX REPLACE "<method name=\"([a-z]+)\">" "\\1" methods "${methods}")
file(READ ${MARKDOWN} markdown)
string(REGEX MATCHALL "\n\\| `[a-z]+` \\|" rows "${markdown}")
string(REGEX REPLACE "\n\\| `([a-z]+)` \\|" "\\1" rows "${rows}")
foreach(page methods rows)
  if(NOT "${${page}}" STREQUAL "${registered}")
    message(FATAL_ERROR "the reference page has ${${page}}; QuorbitRig registers ${registered}")
  endif()
endforeach()

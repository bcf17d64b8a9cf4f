# Replays a help patch in quorbit-sim as a user clicking through it would:
# each dict box's contents are registered under its name, the object is
# created, and the text of every message box is sent to it in the patch's
# order. The run must post no error, every message must be understood, and the
# object must attach. EMULATOR: the program that runs SIM, its arguments
# separated by "|" (empty for a native SIM).
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(READ ${HELP} help)
set(dicts "")
set(messages "")
# The tabs in order, each a subpatcher of the top patcher. A message box with
# no text shows a reply, and one that sets another ("set attached") shows
# the object's state: neither is a message to the object.
string(JSON tabs LENGTH "${help}" patcher boxes)
math(EXPR last_tab "${tabs} - 1")
foreach(t RANGE ${last_tab})
  string(JSON patch GET "${help}" patcher boxes ${t} box patcher)
  string(JSON count LENGTH "${patch}" boxes)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON maxclass GET "${patch}" boxes ${i} box maxclass)
    if(NOT maxclass MATCHES "^(message|newobj)$")
      continue()
    endif()
    string(JSON text GET "${patch}" boxes ${i} box text)
    if(maxclass STREQUAL "message" AND NOT text STREQUAL "" AND NOT text MATCHES "^set [a-z]")
      string(APPEND messages "help ${text}\n")
    elseif(maxclass STREQUAL "newobj" AND text MATCHES "^dict ([^ ]+)")
      string(JSON data GET "${patch}" boxes ${i} box data)
      # JSON's own line breaks are white space; the dict command takes one line.
      string(REPLACE "\n" " " data "${data}")
      string(APPEND dicts "dict ${CMAKE_MATCH_1} ${data}\n")
    endif()
  endforeach()
endforeach()
if(messages STREQUAL "")
  message(FATAL_ERROR "${HELP} has no message box")
endif()

set(script ${WORK}/${CLASS}.qs)
file(WRITE ${script} "${dicts}new help ${CLASS}\n${messages}wait 100\n")
execute_process(COMMAND ${emulator} ${SIM} --strict --plugins ${PLUGINS} ${script}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)(error |host: )" OR NOT output MATCHES "help\\[0\\] attach")
  message(FATAL_ERROR "replaying ${HELP} (status ${status}):\n${output}\n${errors}\nscript:\n${dicts}${messages}")
endif()

# Replays a help patch (or an example patch) in quorbit-sim as a person
# clicking through it would: the patch is loaded with `patch`, which makes its
# objects and registers its dictionaries, then every message box is clicked
# in file order, those in its subpatchers (its tabs) where their subpatcher
# stands. The run must post no error, every message must be understood, every
# box must be one the host simulates, and an object must attach. EMULATOR: the
# program that runs SIM, its arguments separated by "|" (empty for a native
# SIM).
string(REPLACE "|" ";" emulator "${EMULATOR}")

# The click lines for the message boxes of a patcher, named as the patch
# command names them (OUTER.INNER inside a subpatcher).
function(message_box_clicks patcher prefix out)
  set(clicks "")
  string(JSON count ERROR_VARIABLE no_boxes LENGTH "${patcher}" boxes)
  if(no_boxes OR count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON box GET "${patcher}" boxes ${i} box)
    string(JSON maxclass GET "${box}" maxclass)
    string(JSON name ERROR_VARIABLE no_varname GET "${box}" varname)
    if(no_varname OR name STREQUAL "")
      string(JSON name GET "${box}" id)
    endif()
    if(maxclass STREQUAL "message")
      string(APPEND clicks "click ${prefix}${name}\n")
    endif()
    string(JSON inner ERROR_VARIABLE no_inner GET "${box}" patcher)
    if(NOT no_inner)
      message_box_clicks("${inner}" "${prefix}${name}." inner_clicks)
      string(APPEND clicks "${inner_clicks}")
    endif()
  endforeach()
  set(${out} "${clicks}" PARENT_SCOPE)
endfunction()

file(READ ${HELP} patch)
string(JSON top GET "${patch}" patcher)
message_box_clicks("${top}" "" clicks)
if(clicks STREQUAL "")
  message(FATAL_ERROR "${HELP} has no message box")
endif()

set(script ${WORK}/${NAME}.qs)
file(WRITE ${script} "patch \"${HELP}\"\n${clicks}wait 100\n")
execute_process(COMMAND ${emulator} ${SIM} --strict --plugins ${PLUGINS} ${script}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)(error |host: )" OR NOT output MATCHES "\\[0\\] attach\n")
  message(FATAL_ERROR "replaying ${HELP} (status ${status}):\n${output}\n${errors}\nscript:\npatch ${HELP}\n${clicks}")
endif()

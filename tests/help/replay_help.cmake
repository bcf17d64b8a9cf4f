# Replays a help patch (or an example patch) in quorbit-sim as a person
# clicking through it would: the patch is loaded with `patch`, which makes its
# objects and registers its dictionaries, then every message box is clicked
# in file order, those in its subpatchers (its tabs) where their subpatcher
# stands. The run must post no error, every message must be understood, every
# box must be one the host simulates, and an object must attach. EMULATOR: the
# program that runs SIM, its arguments separated by "|" (empty for a native
# SIM).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")

# The name the patch command gives a box (OUTER.INNER inside a subpatcher).
function(box_name box prefix out)
  string(JSON name ERROR_VARIABLE no_varname GET "${box}" varname)
  if(no_varname OR name STREQUAL "")
    string(JSON name GET "${box}" id)
  endif()
  set(${out} "${prefix}${name}" PARENT_SCOPE)
endfunction()

# The click lines for the message boxes of a patcher, named as the patch
# command names them. A setter's box ("setGamma 3.") whose getter has a box
# of its own in the same patcher ("getGamma") is followed by a click of the
# getter, after a line `echo readback SELECTOR VALUE...` that says what its
# reply must be: the property with its first letter in lower case unless it
# begins with an abbreviation in capitals, and the value set.
function(message_box_clicks patcher prefix out)
  set(clicks "")
  string(JSON count ERROR_VARIABLE no_boxes LENGTH "${patcher}" boxes)
  if(no_boxes OR count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  set(getters "")
  foreach(i RANGE ${last})
    string(JSON box GET "${patcher}" boxes ${i} box)
    string(JSON maxclass GET "${box}" maxclass)
    string(JSON text ERROR_VARIABLE no_text GET "${box}" text)
    if(maxclass STREQUAL "message" AND NOT no_text AND text MATCHES "^get([A-Za-z0-9]+)$")
      box_name("${box}" "${prefix}" getter_${CMAKE_MATCH_1})
      list(APPEND getters ${CMAKE_MATCH_1})
    endif()
  endforeach()
  foreach(i RANGE ${last})
    string(JSON box GET "${patcher}" boxes ${i} box)
    string(JSON maxclass GET "${box}" maxclass)
    string(JSON name ERROR_VARIABLE no_varname GET "${box}" varname)
    if(no_varname OR name STREQUAL "")
      string(JSON name GET "${box}" id)
    endif()
    if(maxclass STREQUAL "message")
      string(JSON text GET "${box}" text)
      if(text MATCHES "^set([A-Za-z0-9]+) ([^,]+)$" AND CMAKE_MATCH_1 IN_LIST getters)
        set(property ${CMAKE_MATCH_1})
        set(value "${CMAKE_MATCH_2}")
        set(selector ${property})
        if(NOT property MATCHES "^[A-Z][A-Z]")
          string(SUBSTRING ${property} 0 1 head)
          string(SUBSTRING ${property} 1 -1 tail)
          string(TOLOWER ${head} head)
          set(selector ${head}${tail})
        endif()
        string(APPEND clicks "echo readback ${selector} ${value}\nclick ${prefix}${name}\n"
                             "click ${getter_${property}}\n")
      else()
        string(APPEND clicks "click ${prefix}${name}\n")
      endif()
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

get_filename_component(stem ${HELP} NAME_WE)
set(script ${WORK}/${stem}.qs)
file(WRITE ${script} "patch \"${HELP}\"\n${clicks}wait 100\n")
execute_process(COMMAND ${emulator} ${SIM} --strict --plugins ${PLUGINS} ${script}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)(error |host: )" OR NOT output MATCHES "\\[0\\] attach\n")
  message(FATAL_ERROR "replaying ${HELP} (status ${status}):\n${output}\n${errors}\nscript:\npatch ${HELP}\n${clicks}")
endif()

# Each setter's value is what its getter replies next.
string(REPLACE "\n" ";" lines "${output}")
set(expected "")
set(wrong "")
foreach(line IN LISTS lines)
  if(line MATCHES "^readback ([^ ]+) (.*)$")
    if(NOT expected STREQUAL "")
      string(APPEND wrong "no reply ${expected}\n")
    endif()
    set(expected "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    set(selector "${CMAKE_MATCH_1}")
  elseif(NOT expected STREQUAL "" AND line MATCHES "\\[0\\] ${selector} (.*)$")
    if(NOT "${selector} ${CMAKE_MATCH_1}" STREQUAL expected)
      string(APPEND wrong "set ${expected}, read back ${selector} ${CMAKE_MATCH_1}\n")
    endif()
    set(expected "")
  endif()
endforeach()
if(NOT expected STREQUAL "")
  string(APPEND wrong "no reply ${expected}\n")
endif()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "${HELP}: a getter does not reply what its setter set:\n${wrong}\n${output}")
endif()

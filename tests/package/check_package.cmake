# Installs the build into PREFIX (emptied first) and compares the folder's
# files with the package's list; then lists each class from the installed
# plug-ins. EMULATOR: the program that runs SIM, its arguments separated by
# "|" (empty for a native SIM).
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected README.md package-info.json
  externals/MaxAPI${LIBRARY_SUFFIX} externals/quorbitlib${LIBRARY_SUFFIX})
foreach(class ${CLASSES})
  list(APPEND expected externals/${class}${MODULE_SUFFIX} help/${class}.maxhelp
                       docs/refpages/${class}.maxref.xml)
endforeach()
file(GLOB examples RELATIVE ${SOURCE} ${SOURCE}/examples/*.qs)
list(APPEND expected ${examples})
list(SORT expected)

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_text "${installed}")
  string(REPLACE ";" "\n  " expected_text "${expected}")
  message(FATAL_ERROR "the package holds\n  ${installed_text}\nexpected\n  ${expected_text}")
endif()

foreach(class ${CLASSES})
  execute_process(COMMAND ${emulator} ${SIM} --plugins ${PREFIX}/externals --list ${class}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT listing MATCHES "^message getLibraryVersion\n")
    message(FATAL_ERROR "quorbit-sim cannot list ${class} from the package: ${status}\n${listing}")
  endif()
endforeach()

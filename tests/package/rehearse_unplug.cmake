# The rehearsal of an unplug as a host user makes it, on the install that the
# test package.files left in PREFIX. On Windows: the two packages side by
# side, a rig file beside the simulator package's library in its support/
# folder, and a host program, quorbit-sim with the host's MaxAPI.dll beside
# it, that reaches that library through its search path as the host reaches
# a package's support/ folder, and finds the plug-ins in both packages'
# externals/. Elsewhere: the installed quorbit-sim, with the rig file beside
# the library in its plug-in folder. The script has no sim line: the rig is
# the file's, and a rig object unplugs one device while two motors stream.
# EMULATOR: the program that runs SIM, its arguments separated by "|".
include(${CMAKE_CURRENT_LIST_DIR}/../scripts/same_output.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(WINDOWS)
  set(host ${PREFIX}/host)
  file(REMOVE_RECURSE ${host})
  file(COPY ${SIM} ${HOST_LIBRARY} DESTINATION ${host})
  get_filename_component(sim_name ${SIM} NAME)
  set(library_folder ${PREFIX}/QuorbitSimulator/support)
  string(REPLACE "/" "\\" search_path "Z:${library_folder}")
  set(command ${CMAKE_COMMAND} -E env "WINEPATH=${search_path}" ${emulator} ${host}/${sim_name}
      --plugins ${PREFIX}/Quorbit/externals --plugins ${PREFIX}/QuorbitSimulator/externals)
else()
  set(library_folder ${PREFIX}/plugins)
  set(command ${PREFIX}/bin/quorbit-sim)
endif()
if(NOT EXISTS ${library_folder})
  message(FATAL_ERROR "no install in ${PREFIX}: package.files makes it")
endif()
file(COPY ${RIG} DESTINATION ${library_folder})
execute_process(COMMAND ${command} ${SCRIPT} OUTPUT_FILE ${ACTUAL} ERROR_VARIABLE errors
  RESULT_VARIABLE status TIMEOUT 120)
get_filename_component(rig_name ${RIG} NAME)
file(REMOVE ${library_folder}/${rig_name})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
expect_same_output(${EXPECTED} ${ACTUAL})

# The README's CTest snippet, as a user pastes it: the build installed with
# the README's command into ~/quorbit (HOME a scratch folder here), the
# snippet as a new project's whole CMakeLists.txt beside a patch.qs, then
# configured, built and tested. A clean script passes; one with a mistyped
# message fails.
set(home ${WORK}/home)
set(project ${WORK}/project)
file(REMOVE_RECURSE ${WORK})
set(ENV{HOME} ${home})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${home}/quorbit
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(STRINGS ${README} lines)
set(snippet "")
set(inside FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "    cmake_minimum_required(VERSION 3.25)")
    set(inside TRUE)
  endif()
  if(inside)
    string(REGEX REPLACE "^    " "" line "${line}")
    string(APPEND snippet "${line}\n")
    if(line MATCHES "^add_test\\(")
      break()
    endif()
  endif()
endforeach()
if(NOT snippet MATCHES "add_test")
  message(FATAL_ERROR "no CTest snippet in ${README}")
endif()
file(WRITE ${project}/CMakeLists.txt "${snippet}")

function(run_snippet script expected_status)
  file(WRITE ${project}/patch.qs "${script}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the snippet does not configure:\n${out}\n${snippet}")
  endif()
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${project}/build
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status OR NOT out MATCHES "out of 1\n")
    message(FATAL_ERROR "ctest of the snippet gave ${status}, expected ${expected_status}:\n${out}")
  endif()
endfunction()
run_snippet("new led QuorbitLEDArray\nled getDeviceName\n" 0)
run_snippet("new led QuorbitLEDArray\nled getDeviceNme\n" 8)

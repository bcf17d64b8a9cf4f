# The README's CTest snippet, as a user pastes it: the build installed with
# the README's command into ~/quorbit (HOME a scratch folder here), the
# snippet as a new project's whole CMakeLists.txt beside a patch.qs and a
# patch author's patch with its script, then configured, built and tested.
# Clean scripts and patch pass; a mistyped message in either fails.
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
    # The snippet is the indented block: it ends at the first line of text.
    if(NOT line MATCHES "^    ")
      break()
    endif()
    string(REGEX REPLACE "^    " "" line "${line}")
    string(APPEND snippet "${line}\n")
  endif()
endforeach()
if(NOT snippet MATCHES "add_test")
  message(FATAL_ERROR "no CTest snippet in ${README}")
endif()
file(WRITE ${project}/CMakeLists.txt "${snippet}")

# The patch author's own patch: a message box wired to a LED array, whose
# replies a print shows; MESSAGE is the box's text.
function(write_patch message)
  file(WRITE ${project}/my_patch.maxpat "{\"patcher\": {\"boxes\": [
    {\"box\": {\"id\": \"obj-1\", \"varname\": \"getname\", \"maxclass\": \"message\", \"text\": \"${message}\"}},
    {\"box\": {\"id\": \"obj-2\", \"varname\": \"leds\", \"maxclass\": \"newobj\", \"text\": \"QuorbitLEDArray\"}},
    {\"box\": {\"id\": \"obj-3\", \"maxclass\": \"newobj\", \"text\": \"print leds\"}}],
  \"lines\": [
    {\"patchline\": {\"source\": [\"obj-1\", 0], \"destination\": [\"obj-2\", 0]}},
    {\"patchline\": {\"source\": [\"obj-2\", 0], \"destination\": [\"obj-3\", 0]}}]}}\n")
  file(WRITE ${project}/my_patch.qs "patch my_patch.maxpat\nwait 10\nclick getname\n")
endfunction()

function(run_snippet script expected_status)
  file(WRITE ${project}/patch.qs "${script}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the snippet does not configure:\n${out}\n${snippet}")
  endif()
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${project}/build
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status OR NOT out MATCHES "out of 2\n")
    message(FATAL_ERROR "ctest of the snippet gave ${status}, expected ${expected_status}:\n${out}")
  endif()
endfunction()
write_patch(getDeviceName)
run_snippet("new led QuorbitLEDArray\nled getDeviceName\n" 0)
run_snippet("new led QuorbitLEDArray\nled getDeviceNme\n" 8)
write_patch(getDeviceNme)
run_snippet("new led QuorbitLEDArray\nled getDeviceName\n" 8)

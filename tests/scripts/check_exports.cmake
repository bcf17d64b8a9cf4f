# A plug-in module exports main and nothing else, so that two plug-ins in one
# host never share a symbol.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/names_of.cmake)
names_of(names "${symbols}" "[^\n]+" "^.* ")
if(NOT names STREQUAL "main")
  message(FATAL_ERROR "${MODULE} exports: ${names}")
endif()

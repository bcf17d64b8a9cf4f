cmake_minimum_required(VERSION 3.25)
# A Windows plug-in module exports main and nothing else, and imports the host
# API and the device library by their own DLL names (MaxAPI.dll,
# quorbitlib.dll) beside system DLLs only: nothing of the C++ runtime, which
# is linked in.
include(${CMAKE_CURRENT_LIST_DIR}/names_of.cmake)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${MODULE}")
endif()

# One entry in the export address table: no export by ordinal alone.
if(NOT dump MATCHES "Number in:\n[ \t]*Export Address Table[ \t]+0*1\n")
  message(FATAL_ERROR "${MODULE} does not export exactly one address")
endif()

# The export table's names follow its "[Ordinal/Name Pointer] Table" line,
# one "[N] NAME" line each, up to the next blank line.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([^\n]+\n)*)" table "${dump}")
names_of(exports "${CMAKE_MATCH_1}" "\\[ *[0-9]+\\] [^\n]+" "^\\[ *[0-9]+\\] ")
if(NOT exports STREQUAL "main")
  message(FATAL_ERROR "${MODULE} exports: ${exports}")
endif()

# Imports: one "DLL Name: NAME" line per imported DLL.
names_of(imports "${dump}" "DLL Name: [^\n]+" "^DLL Name: ")
foreach(required MaxAPI.dll quorbitlib.dll)
  if(NOT required IN_LIST imports)
    message(FATAL_ERROR "${MODULE} does not import ${required}; imports: ${imports}")
  endif()
endforeach()
# System DLLs: the kernel, the C runtime (msvcrt or the universal CRT's API
# sets) and the other DLLs that ship with Windows itself.
foreach(name IN LISTS imports)
  string(TOLOWER "${name}" lower)
  if(NOT name MATCHES "^(MaxAPI|quorbitlib)\\.dll$"
     AND NOT lower MATCHES "^(kernel32|kernelbase|ntdll|msvcrt|ucrtbase|user32|advapi32|ws2_32|api-ms-win-[a-z0-9-]+)\\.dll$")
    message(FATAL_ERROR "${MODULE} imports ${name}, neither the host API, the device library nor a system DLL")
  endif()
endforeach()

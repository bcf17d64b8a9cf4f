# What a shipped plug-in MODULE carries besides its code: a Windows version
# resource (read back with WINDRES) whose versions are VERSION with a fourth
# field 0, whose company is AUTHOR and copyright COPYRIGHT, a DLL's file
# type and US English in the Windows-1252 code page; and no debug section
# (OBJDUMP lists its sections), only the link to the debug file kept in the
# build tree.
execute_process(COMMAND ${WINDRES} -i ${MODULE} -O rc
  OUTPUT_VARIABLE rc ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MODULE}: windres cannot read its resources (${status}): ${errors}")
endif()
string(REPLACE "." ", " commas "${VERSION}")
get_filename_component(name ${MODULE} NAME)
foreach(expected
    " FILEVERSION ${commas}, 0\n"
    " PRODUCTVERSION ${commas}, 0\n"
    " FILETYPE 0x2\n"
    "VALUE \"CompanyName\", \"${AUTHOR}\""
    "VALUE \"LegalCopyright\", \"${COPYRIGHT}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"OriginalFilename\", \"${name}\""
    "BLOCK \"040904E4\""
    "VALUE \"Translation\", 0x409, 1252")
  string(FIND "${rc}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${MODULE}: its version resource lacks ${expected}:\n${rc}")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -h ${MODULE}
  OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MODULE}: objdump cannot read it (${status})")
endif()
if(sections MATCHES "[ \t]\\.debug_[a-z_]+")
  message(FATAL_ERROR "${MODULE} ships with debug sections:\n${sections}")
endif()
if(NOT sections MATCHES "\\.gnu_debuglink")
  message(FATAL_ERROR "${MODULE} does not name its debug file:\n${sections}")
endif()

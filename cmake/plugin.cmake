# quorbit_add_module(CLASS SOURCES...): a plug-in module named after its host
# class, with the host's plug-in suffix, that exports `main` and nothing else.
# Every module of the build is in QUORBIT_PLUGINS.
set(QUORBIT_PLUGIN_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/plugin_exports.map)

# On Windows each module carries a version resource, and its debug sections
# and symbol table (the static C++ runtime's among them: two fifths of the
# module) are moved out of the shipped module into CLASS.mxe64.debug beside
# it in the build tree, which the module names (--add-gnu-debuglink) so that
# a debugger finds it for a crash report. The export table stays.
if(WIN32)
  enable_language(RC)
  string(REPLACE "." "," QUORBIT_VERSION_COMMAS "${PROJECT_VERSION}")
endif()

function(quorbit_add_module class)
  set_property(GLOBAL APPEND PROPERTY QUORBIT_PLUGINS ${class})
  add_library(${class} MODULE ${ARGN})
  set_target_properties(${class} PROPERTIES
    PREFIX ""
    SUFFIX ${QUORBIT_PLUGIN_SUFFIX}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    set(QUORBIT_RC_CLASS ${class})
    set(rc ${CMAKE_BINARY_DIR}/generated/version/${class}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${class} PRIVATE ${rc})
    add_custom_command(TARGET ${class} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${class}> $<TARGET_FILE:${class}>.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${class}>.debug
              $<TARGET_FILE:${class}>
      VERBATIM)
  endif()
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${class} PRIVATE
      "LINKER:--version-script=${QUORBIT_PLUGIN_EXPORTS}"
      "LINKER:--exclude-libs,ALL")
    set_property(TARGET ${class} APPEND PROPERTY LINK_DEPENDS ${QUORBIT_PLUGIN_EXPORTS})
  endif()
endfunction()

# quorbit_add_plugin(CLASS SOURCES...): the module of a device class, which
# opens a channel through the frame. The device classes are QUORBIT_CLASSES.
function(quorbit_add_plugin class)
  set_property(GLOBAL APPEND PROPERTY QUORBIT_CLASSES ${class})
  quorbit_add_module(${class} ${ARGN})
  target_link_libraries(${class} PRIVATE devobj_frame MaxAPI quorbitlib)
endfunction()

# quorbit_add_class_library(NAME SOURCES...): a plug-in's class code (its
# handlers, its message table and the description of the class), as a static
# library that both the plug-in module and the document generator link. Built
# with hidden visibility like the frame, so the module still exports only main.
# The folders of the device classes are QUORBIT_CLASS_FOLDERS.
function(quorbit_add_class_library name)
  string(REGEX REPLACE "_class$" "" folder ${name})
  set_property(GLOBAL APPEND PROPERTY QUORBIT_CLASS_FOLDERS ${folder})
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC devobj_frame)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# quorbit_write_class_list(): the classes of QUORBIT_CLASSES as C++ sees them,
# quorbit_classes.h with the array quorbit_classes of their names, reached
# through the target quorbit_classes. Rewritten only when the list changes.
function(quorbit_write_class_list)
  set(names "")
  foreach(class ${QUORBIT_CLASSES})
    string(APPEND names "    \"${class}\",\n")
  endforeach()
  set(dir ${CMAKE_BINARY_DIR}/generated/classes)
  file(CONFIGURE OUTPUT ${dir}/quorbit_classes.h CONTENT
"// The plug-in classes of this build, in the order of the build's list
// (QUORBIT_PLUGIN_FOLDERS in CMakeLists.txt), which this file is made from.
#pragma once

inline constexpr const char* quorbit_classes[] = {
${names}};
" @ONLY)
  add_library(quorbit_classes INTERFACE)
  target_include_directories(quorbit_classes INTERFACE ${dir})
endfunction()

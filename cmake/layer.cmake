# quorbit_add_layer_library(NAME BUILDING_DEFINITION [PRIVATE_LIBS...]): one of the two layers
# the plug-ins link against (the host layer, the device library), as a shared
# library made from src/*.cpp. Its plug-in facing headers (include/) are public;
# its control headers (control/) are reached only through the target
# NAME_control, which quorbit-sim, the tests and the benchmarks link, so that a
# plug-in or the frame that includes a control header does not compile.
function(quorbit_add_layer_library name building)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                             PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control)
  target_compile_definitions(${name} PRIVATE ${building})
  target_link_libraries(${name} PUBLIC quorbit_platform PRIVATE ${ARGN} Threads::Threads)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden PREFIX "")

  add_library(${name}_control INTERFACE)
  target_include_directories(${name}_control INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/control)
  target_link_libraries(${name}_control INTERFACE ${name})
endfunction()

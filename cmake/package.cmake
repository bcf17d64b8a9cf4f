# The package folder that `cmake --install` writes into its prefix (the
# preset `package` uses build/package/Quorbit): package-info.json and a
# README at the top, the plug-ins in externals/ beside the two libraries they
# link (this project's host layer and simulated device library, so that
# quorbit-sim runs the folder's plug-ins as they are), the help patches in
# help/, the reference pages in docs/refpages/ and the tutorial scripts in
# examples/.
# An installed plug-in finds the libraries beside it.
if(NOT WIN32 AND NOT APPLE)
  set_target_properties(${QUORBIT_CLASSES} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS ${QUORBIT_CLASSES} LIBRARY DESTINATION externals RUNTIME DESTINATION externals)
install(TARGETS MaxAPI quorbitlib
  LIBRARY DESTINATION externals
  RUNTIME DESTINATION externals
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)

install(FILES ${QUORBIT_DOCS_DIR}/package-info.json DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/package/README.md DESTINATION .)
foreach(class ${QUORBIT_CLASSES})
  install(FILES ${QUORBIT_DOCS_DIR}/help/${class}.maxhelp DESTINATION help)
  install(FILES ${QUORBIT_DOCS_DIR}/refpages/${class}.maxref.xml DESTINATION docs/refpages)
endforeach()
file(GLOB QUORBIT_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.qs)
install(FILES ${QUORBIT_EXAMPLES} DESTINATION examples)

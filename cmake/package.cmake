# What `cmake --install` writes into its prefix.
#
# A Windows build installs the host's packages, each a folder of its own for
# the host's Packages folder:
#   Quorbit/           package-info.json, README.md, externals/ (the three
#                      plug-ins alone: the host provides MaxAPI.dll, and the
#                      device maker's installer quorbitlib.dll), help/,
#                      docs/refpages/ and examples/ (the tutorials)
#   QuorbitSimulator/  README.md and support/quorbitlib.dll: the simulated rig
#                      as the device library, installed only by choice; and
#                      the rig object: externals/QuorbitRig.mxe64, its help
#                      patch, reference page and example patch
# Any other build installs quorbit-sim for running scripts and tests as the
# build tree lays it out: bin/quorbit-sim, and plugins/ with the plug-ins
# (the rig object's too) beside the two libraries they link.
if(WIN32)
  install(TARGETS ${QUORBIT_CLASSES} LIBRARY DESTINATION Quorbit/externals
                                     RUNTIME DESTINATION Quorbit/externals)
  install(FILES ${QUORBIT_DOCS_DIR}/package-info.json
                ${PROJECT_SOURCE_DIR}/docs/package/Quorbit/README.md DESTINATION Quorbit)
  foreach(class ${QUORBIT_CLASSES})
    install(FILES ${QUORBIT_DOCS_DIR}/help/${class}.maxhelp DESTINATION Quorbit/help)
    install(FILES ${QUORBIT_DOCS_DIR}/refpages/${class}.maxref.xml
            DESTINATION Quorbit/docs/refpages)
  endforeach()
  file(GLOB QUORBIT_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.qs)
  install(FILES ${QUORBIT_EXAMPLES} DESTINATION Quorbit/examples)

  install(FILES $<TARGET_FILE:quorbitlib> DESTINATION QuorbitSimulator/support)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/package/QuorbitSimulator/README.md
          DESTINATION QuorbitSimulator)
  install(TARGETS QuorbitRig LIBRARY DESTINATION QuorbitSimulator/externals
                             RUNTIME DESTINATION QuorbitSimulator/externals)
  install(FILES ${PROJECT_SOURCE_DIR}/rig/QuorbitRig.maxhelp DESTINATION QuorbitSimulator/help)
  install(FILES ${PROJECT_SOURCE_DIR}/rig/QuorbitRig.maxref.xml
          DESTINATION QuorbitSimulator/docs/refpages)
  install(FILES ${PROJECT_SOURCE_DIR}/rig/rehearse-an-unplug.maxpat
          DESTINATION QuorbitSimulator/examples)
else()
  # The installed programs find their libraries where the install puts them.
  if(NOT APPLE)
    set_target_properties(${QUORBIT_PLUGINS} MaxAPI quorbitlib PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_target_properties(quorbit-sim PROPERTIES INSTALL_RPATH "$ORIGIN/${QUORBIT_SIM_PLUGINS_FROM_BIN}")
  endif()
  install(TARGETS quorbit-sim RUNTIME DESTINATION bin)
  file(RELATIVE_PATH plugins_destination ${CMAKE_BINARY_DIR} ${QUORBIT_PLUGIN_DIR})
  install(TARGETS ${QUORBIT_PLUGINS} MaxAPI quorbitlib LIBRARY DESTINATION ${plugins_destination})
endif()

# What `cmake --install` writes into its prefix.
#
# A Windows build installs the host's packages of QUORBIT_PACKAGES, each a
# folder of its own for the host's Packages folder, holding what its row
# below names:
#   Quorbit/           the three plug-ins in externals/ (alone: the host
#                      provides MaxAPI.dll, and the device maker's installer
#                      quorbitlib.dll), their help/ and docs/refpages/, and
#                      examples/ (patchers for the common tasks)
#   QuorbitSimulator/  support/quorbitlib.dll, the simulated rig as the device
#                      library, installed only by choice; the rig object in
#                      externals/ with its help/ and docs/refpages/; and
#                      examples/ (the quorbit-sim tutorials and the rig
#                      object's example patch)
# and in each its package-info.json (with the list of its files, written once
# they are installed), README.md, LICENSE.md and icon.png.
# The shipped plug-ins are stripped of their debug sections (cmake/plugin.cmake).
# Any other build installs quorbit-sim for running scripts and tests as the
# build tree lays it out: bin/quorbit-sim, and plugins/ with the plug-ins
# (the rig object's too) beside the two libraries they link.
if(WIN32)
  # Each package's row: the plug-ins it holds in externals/ (with the help
  # patch and reference page of each: written by quorbit-docgen for the
  # device classes, by hand in its folder for the rig object), its examples
  # and its support files. Quorbit holds the device classes.
  set(QUORBIT_PACKAGE_Quorbit_PLUGINS ${QUORBIT_CLASSES})
  set(QUORBIT_PACKAGE_QuorbitSimulator_PLUGINS QuorbitRig)
  file(GLOB QUORBIT_PACKAGE_Quorbit_EXAMPLES CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/examples/patches/*.maxpat)
  file(GLOB QUORBIT_PACKAGE_QuorbitSimulator_EXAMPLES CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/examples/*.qs ${PROJECT_SOURCE_DIR}/rig/*.maxpat)
  set(QUORBIT_PACKAGE_Quorbit_SUPPORT "")
  set(QUORBIT_PACKAGE_QuorbitSimulator_SUPPORT $<TARGET_FILE:quorbitlib>)

  # The icon, drawn by a program of the build machine's own (a project of its
  # own, since a cross build's compilers make programs for Windows).
  include(ExternalProject)
  set(icon_tool_dir ${CMAKE_BINARY_DIR}/icon-tool)
  ExternalProject_Add(quorbit_icon_tool
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/icon
    BINARY_DIR ${icon_tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${icon_tool_dir}/quorbit-icon
    INSTALL_COMMAND "")
  set(QUORBIT_ICON ${CMAKE_BINARY_DIR}/package/icon.png)
  add_custom_command(OUTPUT ${QUORBIT_ICON}
    COMMAND ${icon_tool_dir}/quorbit-icon ${QUORBIT_ICON}
    DEPENDS quorbit_icon_tool ${icon_tool_dir}/quorbit-icon
    COMMENT "Drawing the packages' icon")
  add_custom_target(package_icon ALL DEPENDS ${QUORBIT_ICON})

  set(QUORBIT_LICENSE ${CMAKE_BINARY_DIR}/package/LICENSE.md)
  configure_file(${PROJECT_SOURCE_DIR}/docs/package/LICENSE.md.in ${QUORBIT_LICENSE} @ONLY)

  foreach(package ${QUORBIT_PACKAGES})
    install(FILES ${QUORBIT_DOCS_DIR}/packages/${package}/package-info.json
                  ${PROJECT_SOURCE_DIR}/docs/package/${package}/README.md
                  ${QUORBIT_LICENSE} ${QUORBIT_ICON} DESTINATION ${package})
    foreach(class ${QUORBIT_PACKAGE_${package}_PLUGINS})
      install(TARGETS ${class} LIBRARY DESTINATION ${package}/externals
                               RUNTIME DESTINATION ${package}/externals)
      if(class IN_LIST QUORBIT_CLASSES)
        set(help ${QUORBIT_DOCS_DIR}/help/${class}.maxhelp)
        set(refpage ${QUORBIT_DOCS_DIR}/refpages/${class}.maxref.xml)
      else()
        get_target_property(folder ${class} SOURCE_DIR)
        set(help ${folder}/${class}.maxhelp)
        set(refpage ${folder}/${class}.maxref.xml)
      endif()
      install(FILES ${help} DESTINATION ${package}/help)
      install(FILES ${refpage} DESTINATION ${package}/docs/refpages)
    endforeach()
    if(QUORBIT_PACKAGE_${package}_EXAMPLES)
      install(FILES ${QUORBIT_PACKAGE_${package}_EXAMPLES} DESTINATION ${package}/examples)
    endif()
    if(QUORBIT_PACKAGE_${package}_SUPPORT)
      install(FILES ${QUORBIT_PACKAGE_${package}_SUPPORT} DESTINATION ${package}/support)
    endif()
    # Last: the package's file list, from what the lines above installed.
    install(CODE "set(QUORBIT_PACKAGE_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${package}\")")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/package_filelist.cmake)
  endforeach()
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

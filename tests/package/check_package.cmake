# Installs the build into PREFIX (emptied first) and compares the folder's
# files with the install's list, then checks what the install is for.
# EMULATOR: the program that runs SIM, its arguments separated by "|" (empty
# for a native SIM).
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

function(expect_files folder)
  set(expected ${ARGN})
  list(SORT expected)
  file(GLOB_RECURSE installed RELATIVE ${folder} ${folder}/*)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed_text "${installed}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "${folder} holds\n  ${installed_text}\nexpected\n  ${expected_text}")
  endif()
endfunction()

# Runs a check script of its own (cmake ARGS...), which must pass.
function(run_check what)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: ${out}")
  endif()
endfunction()

if(WINDOWS)
  file(GLOB top RELATIVE ${PREFIX} ${PREFIX}/*)
  list(SORT top)
  if(NOT top STREQUAL "Quorbit;QuorbitSimulator")
    message(FATAL_ERROR "the install writes ${top}, expected the folders Quorbit and QuorbitSimulator")
  endif()
  set(package ${PREFIX}/Quorbit)
  set(common README.md LICENSE.md package-info.json icon.png)
  set(expected ${common})
  foreach(class ${CLASSES})
    list(APPEND expected externals/${class}${MODULE_SUFFIX} help/${class}.maxhelp
                         docs/refpages/${class}.maxref.xml)
  endforeach()
  file(GLOB examples RELATIVE ${SOURCE}/examples/patches ${SOURCE}/examples/patches/*.maxpat)
  list(TRANSFORM examples PREPEND examples/)
  list(APPEND expected ${examples})
  expect_files(${package} ${expected})
  # The quorbit-sim tutorials go with the simulated rig, and so does the rig
  # object, with its help patch, reference page and example patch.
  file(GLOB tutorials RELATIVE ${SOURCE} ${SOURCE}/examples/*.qs)
  expect_files(${PREFIX}/QuorbitSimulator ${common} support/quorbitlib.dll ${tutorials}
    externals/QuorbitRig${MODULE_SUFFIX} help/QuorbitRig.maxhelp docs/refpages/QuorbitRig.maxref.xml
    examples/rehearse-an-unplug.maxpat)
  if(NOT examples OR NOT tutorials)
    message(FATAL_ERROR "no example patch or no tutorial in ${SOURCE}/examples")
  endif()

  # Each package's package-info.json lists its files by folder, as installed.
  foreach(p Quorbit QuorbitSimulator)
    file(READ ${PREFIX}/${p}/package-info.json info)
    string(JSON folders LENGTH "${info}" filelist)
    set(listed "")
    math(EXPR last "${folders} - 1")
    foreach(f RANGE ${last})
      string(JSON folder MEMBER "${info}" filelist ${f})
      string(JSON names LENGTH "${info}" filelist ${folder})
      math(EXPR last_name "${names} - 1")
      foreach(n RANGE ${last_name})
        string(JSON name GET "${info}" filelist ${folder} ${n})
        list(APPEND listed ${folder}/${name})
      endforeach()
    endforeach()
    file(GLOB_RECURSE installed RELATIVE ${PREFIX}/${p} ${PREFIX}/${p}/*/*)
    list(SORT installed)
    list(SORT listed)
    if(NOT listed STREQUAL installed)
      message(FATAL_ERROR "${p}/package-info.json lists ${listed}, the folder holds ${installed}")
    endif()
  endforeach()

  # The icon: a PNG of 500 x 500 RGBA pixels (its signature, then the IHDR
  # chunk's width, height, bit depth 8 and colour type 6).
  foreach(p Quorbit QuorbitSimulator)
    file(READ ${PREFIX}/${p}/icon.png head LIMIT 26 HEX)
    if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452000001f4000001f40806")
      message(FATAL_ERROR "${p}/icon.png is no 500 x 500 RGBA PNG: ${head}")
    endif()
  endforeach()

  # Neither the host's API library nor a device library is in the host
  # package, whatever its case.
  file(GLOB_RECURSE all RELATIVE ${package} ${package}/*)
  foreach(file ${all})
    string(TOLOWER "${file}" lower)
    if(lower MATCHES "maxapi|quorbitlib")
      message(FATAL_ERROR "Quorbit/ holds ${file}")
    endif()
  endforeach()
  set(modules ${PREFIX}/QuorbitSimulator/externals/QuorbitRig${MODULE_SUFFIX})
  foreach(class ${CLASSES})
    list(APPEND modules ${package}/externals/${class}${MODULE_SUFFIX})
  endforeach()
  foreach(module ${modules})
    run_check("${module}" -DOBJDUMP=${OBJDUMP} -DMODULE=${module}
      -P ${SOURCE}/tests/scripts/check_pe_exports.cmake)
    run_check("${module}" -DOBJDUMP=${OBJDUMP} -DWINDRES=${WINDRES}
      -DMODULE=${module} -DVERSION=${VERSION} -DAUTHOR=${AUTHOR} -DCOPYRIGHT=${COPYRIGHT}
      -P ${SOURCE}/tests/package/check_module.cmake)
  endforeach()

  # The help patches of the package, replayed by a quorbit-sim whose device
  # library is the simulator package's (the DLL beside the program is the one
  # the plug-ins get).
  set(rig ${PREFIX}/rig)
  file(COPY ${SIM} ${HOST_LIBRARY} ${PREFIX}/QuorbitSimulator/support/quorbitlib.dll
       DESTINATION ${rig})
  get_filename_component(sim_name ${SIM} NAME)
  foreach(class ${CLASSES})
    run_check("the package's help patch of ${class}" -DSIM=${rig}/${sim_name}
      -DEMULATOR=${EMULATOR} -DHELP=${package}/help/${class}.maxhelp -DNAME=${class}
      -DPLUGINS=${package}/externals -DWORK=${rig} -P ${SOURCE}/tests/help/replay_help.cmake)
  endforeach()
else()
  set(expected bin/quorbit-sim plugins/MaxAPI${LIBRARY_SUFFIX} plugins/quorbitlib${LIBRARY_SUFFIX})
  foreach(class ${CLASSES} QuorbitRig)
    list(APPEND expected plugins/${class}${MODULE_SUFFIX})
  endforeach()
  expect_files(${PREFIX} ${expected})
  # The installed quorbit-sim runs its own plug-ins, with no option and no
  # environment variable pointing at them.
  unset(ENV{QUORBIT_SIM_PLUGINS})
  foreach(class ${CLASSES})
    execute_process(COMMAND ${PREFIX}/bin/quorbit-sim --list ${class}
      OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT listing MATCHES "^message getLibraryVersion\n")
      message(FATAL_ERROR "the installed quorbit-sim cannot list ${class}: ${status}\n${listing}${errors}")
    endif()
  endforeach()
endif()

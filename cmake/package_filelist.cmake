# Run by `cmake --install` once a package's files are in place: adds to its
# package-info.json the key filelist, the package's files by folder as the
# host's own packages list them ({"externals": ["QuorbitLEDArray.mxe64"],
# "docs": ["refpages/QuorbitLEDArray.maxref.xml"], ...}), from the files
# installed, so that it cannot differ from them. QUORBIT_PACKAGE_DIR: the
# package's folder in the install.
set(info_path ${QUORBIT_PACKAGE_DIR}/package-info.json)
file(READ ${info_path} info)
file(GLOB_RECURSE files RELATIVE ${QUORBIT_PACKAGE_DIR} ${QUORBIT_PACKAGE_DIR}/*/*)
list(SORT files)
set(filelist "{}")
foreach(file ${files})
  string(FIND "${file}" "/" slash)
  string(SUBSTRING "${file}" 0 ${slash} folder)
  math(EXPR rest "${slash} + 1")
  string(SUBSTRING "${file}" ${rest} -1 name)
  string(JSON names ERROR_VARIABLE none GET "${filelist}" ${folder})
  if(none)
    set(names "[]")
  endif()
  string(JSON count LENGTH "${names}")
  string(JSON names SET "${names}" ${count} "\"${name}\"")
  string(JSON filelist SET "${filelist}" ${folder} "${names}")
endforeach()
string(JSON info SET "${info}" filelist "${filelist}")
file(WRITE ${info_path} "${info}\n")

# names_of(OUT TEXT LINE PREFIX): each part of TEXT that matches the regular
# expression LINE, without what matches PREFIX and without surrounding space:
# the names a tool's listing gives one a line.
function(names_of out text line prefix)
  string(REGEX MATCHALL "${line}" lines "${text}")
  set(names "")
  foreach(entry IN LISTS lines)
    string(REGEX REPLACE "${prefix}" "" name "${entry}")
    string(STRIP "${name}" name)
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

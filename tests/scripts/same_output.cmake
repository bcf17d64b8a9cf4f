# expect_same_output(EXPECTED ACTUAL): ends the run, the differences shown,
# unless the file ACTUAL holds exactly the bytes of the file EXPECTED.
function(expect_same_output expected actual)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${expected} ${actual}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    execute_process(COMMAND diff -u ${expected} ${actual})
    message(FATAL_ERROR "output differs from ${expected} (actual in ${actual})")
  endif()
endfunction()

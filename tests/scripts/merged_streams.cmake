# Runs SIM on SCRIPT with standard output and standard error on one file
# descriptor and compares what came out, in order, with EXPECTED.
execute_process(COMMAND sh -c "exec \"$0\" \"$1\" 2>&1" ${SIM} ${SCRIPT}
                OUTPUT_VARIABLE merged RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT merged STREQUAL expected)
  message(FATAL_ERROR "merged output differs (status ${status}):\n${merged}\nexpected:\n${expected}")
endif()

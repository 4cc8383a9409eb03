# Runs the protocol probe on SCRIPT in WORKDIR, which holds a fresh copy of the resource tree RES,
# and compares its standard output with EXPECTED byte for byte and its exit code with EXIT_CODE.
# The actual output is left in ACTUAL for a look at a failure.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(COPY ${RES} DESTINATION ${WORKDIR})
execute_process(COMMAND ${PROBE} INPUT_FILE ${SCRIPT} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE exit_code
  WORKING_DIRECTORY ${WORKDIR})
if(NOT exit_code STREQUAL EXIT_CODE)
  message(FATAL_ERROR "protocol-probe exited with ${exit_code}, expected ${EXIT_CODE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "protocol-probe output differs from ${EXPECTED}")
endif()

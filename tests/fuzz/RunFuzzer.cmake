# Runs one fuzzer for SECONDS on a working copy of its seed corpus; any crash, leak, timeout,
# memory blow-up or failed check fails the test (libFuzzer exits non-zero and saves the input).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(EXISTS ${SEEDS})
  file(GLOB seeds ${SEEDS}/*)
  file(COPY ${seeds} DESTINATION ${WORK})
endif()
get_filename_component(artifacts ${WORK} DIRECTORY)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${FUZZER} ${flags} -max_total_time=${SECONDS} -artifact_prefix=${artifacts}/ ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (exit ${result}); the input is kept under ${artifacts}")
endif()

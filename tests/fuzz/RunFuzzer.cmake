# Runs one fuzzer for SECONDS on a working copy of its seed corpus; any crash, leak, timeout,
# memory blow-up or failed check fails the test (libFuzzer exits non-zero and saves the input).
# Inputs may be 64 KB long, or as long as the longest seed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(max_len 65536)
if(EXISTS ${SEEDS})
  file(GLOB seeds ${SEEDS}/*)
  file(COPY ${seeds} DESTINATION ${WORK})
  foreach(seed ${seeds})
    file(SIZE ${seed} size)
    if(size GREATER max_len)
      set(max_len ${size})
    endif()
  endforeach()
endif()
get_filename_component(artifacts ${WORK} DIRECTORY)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${FUZZER} ${flags} -max_len=${max_len} -max_total_time=${SECONDS} -artifact_prefix=${artifacts}/ ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (exit ${result}); the input is kept under ${artifacts}")
endif()

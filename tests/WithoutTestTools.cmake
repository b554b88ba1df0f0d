# A packager's configure on a machine without the test tools: it succeeds, and each part that
# needs a missing tool turns itself off with one line saying which. The tools are hidden from
# CMake's searches, as if their packages were not installed.
#   cmake -DSOURCE=... -DBINARY=... -P WithoutTestTools.cmake
function(configure name expected)
  set(dir "${BINARY}/${name}")
  file(REMOVE_RECURSE "${dir}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${dir}" -DCMAKE_BUILD_TYPE=Release ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the configure failed:\n${output}${errors}")
  endif()
  foreach(line IN LISTS expected)
    string(FIND "${output}" "-- ${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: no line \"${line}\" in:\n${output}")
    endif()
  endforeach()
  if(NOT errors STREQUAL "")
    message(FATAL_ERROR "${name}: the configure warned:\n${errors}")
  endif()
  file(REMOVE_RECURSE "${dir}")
endfunction()

configure(without-gtest "Tests: off (GoogleTest, libgtest-dev, not found)"
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
configure(without-others
  "Benchmarks: off (Google Benchmark, libbenchmark-dev, not found);JNI bridge test: off (a JDK, default-jdk-headless, not found);Sharper pictures: off (rsvg-convert, librsvg2-bin, not found): design size on large frames;Icon pictures: off (rsvg-convert, librsvg2-bin, not found): the icon is SVG only"
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON -DNURVELO_RSVG_CONVERT=)

# Runs a benchmark program in JSON and in console format: in JSON, stdout must
# parse and hold the benchmarks and the program's own lines go to stderr; in
# console format they stay on stdout.
#   cmake -DPROGRAM=<bench program> -DFILTER=<regex> -DLINE=<text of an own line> -P BenchOutputFormat.cmake
set(args --benchmark_filter=${FILTER} --benchmark_min_time=0.01)
execute_process(COMMAND ${PROGRAM} ${args} --benchmark_format=json
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "json run failed (${result}): ${err}")
endif()
string(JSON count ERROR_VARIABLE bad LENGTH "${out}" benchmarks)
if(bad)
  message(FATAL_ERROR "stdout in json format does not parse: ${bad}\n${out}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "no benchmarks in the json output:\n${out}")
endif()
string(FIND "${err}" "${LINE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the program's own line \"${LINE}\" is not on stderr in json format:\n${err}")
endif()

execute_process(COMMAND ${PROGRAM} ${args} --benchmark_format=console --benchmark_color=false
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "console run failed (${result}): ${err}")
endif()
string(FIND "${out}" "${LINE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the program's own line \"${LINE}\" is not on stdout in console format:\n${out}")
endif()

engine_bench(pak SOURCES ${CMAKE_CURRENT_LIST_DIR}/PakBench.cpp LINKS foundation)

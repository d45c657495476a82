engine_bench(batching SOURCES ${CMAKE_CURRENT_LIST_DIR}/BatchingBench.cpp LINKS graphics)

engine_bench(strings SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringsBench.cpp LINKS foundation)

engine_bench(crowd SOURCES ${CMAKE_CURRENT_LIST_DIR}/CrowdBench.cpp LINKS game_world)

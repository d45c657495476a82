engine_bench(level_build SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelBuildBench.cpp LINKS game_session)

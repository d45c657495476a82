engine_bench(level_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelFrameBench.cpp LINKS game_session renderer_dx9 d3d9)

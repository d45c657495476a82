# Runs the game program as a child.
engine_bench(level_fps SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelFpsBench.cpp LINKS foundation)
target_compile_definitions(bench_level_fps PRIVATE
  LEVEL_FPS_GAME="${CMAKE_BINARY_DIR}/game/Runstead"
  LEVEL_FPS_DATA="${GAME_DATA_DIR}")
add_dependencies(bench_level_fps Runstead game_data)

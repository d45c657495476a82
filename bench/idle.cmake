# Runs the game program and startup_peer (startup.cmake) as children.
engine_bench(idle SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdleBench.cpp LINKS foundation)
target_compile_definitions(bench_idle PRIVATE
  IDLE_GAME="${CMAKE_BINARY_DIR}/game/Runstead"
  IDLE_DATA="${GAME_DATA_DIR}"
  IDLE_PEER="$<TARGET_FILE:startup_peer>")
add_dependencies(bench_idle startup_peer game_data)

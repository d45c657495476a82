find_package(SDL2 REQUIRED)
add_executable(startup_peer ${CMAKE_CURRENT_LIST_DIR}/StartupPeer.cpp)
target_link_libraries(startup_peer PRIVATE d3d9 SDL2::SDL2)
target_include_directories(startup_peer PRIVATE ${PROJECT_SOURCE_DIR})
engine_bench(startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp LINKS)
target_compile_definitions(bench_startup PRIVATE
  STARTUP_GAME="${CMAKE_BINARY_DIR}/game/Runstead"
  STARTUP_DATA="${GAME_DATA_DIR}"
  STARTUP_PEER="$<TARGET_FILE:startup_peer>")
add_dependencies(bench_startup startup_peer game_data)

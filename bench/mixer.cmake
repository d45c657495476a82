find_package(SDL2 REQUIRED)
engine_bench(mixer SOURCES ${CMAKE_CURRENT_LIST_DIR}/MixerBench.cpp LINKS dsound SDL2::SDL2)

find_package(SDL2 REQUIRED)
engine_bench(render SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp LINKS renderer_dx9 renderer_dx8 SDL2::SDL2)

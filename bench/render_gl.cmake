find_package(SDL2 REQUIRED)
engine_bench(render_gl SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderGlBench.cpp LINKS renderer_gl SDL2::SDL2)

engine_bench(render SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp LINKS renderer_dx9 renderer_dx8)

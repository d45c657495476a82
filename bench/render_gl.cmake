engine_bench(render_gl SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderGlBench.cpp LINKS renderer_gl)

engine_bench(resources SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResourcesBench.cpp
             LINKS resources renderer_dx9 pngwriter)

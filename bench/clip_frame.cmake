engine_bench(clip_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClipFrameBench.cpp LINKS scene)

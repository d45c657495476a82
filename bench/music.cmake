engine_bench(music SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicBench.cpp LINKS music tonewriter)

engine_fuzz(music_stream SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicStreamFuzz.cpp LINKS music)

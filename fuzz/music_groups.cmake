engine_fuzz(music_groups SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicGroupsFuzz.cpp LINKS music)

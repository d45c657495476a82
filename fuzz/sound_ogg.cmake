engine_fuzz(sound_ogg SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundOggFuzz.cpp LINKS resources)

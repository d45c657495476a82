engine_fuzz(sound_au SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundAuFuzz.cpp LINKS resources)

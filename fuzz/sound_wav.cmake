engine_fuzz(sound_wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoundWavFuzz.cpp LINKS resources)

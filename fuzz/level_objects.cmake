engine_fuzz(level_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelObjectsFuzz.cpp LINKS game_world)

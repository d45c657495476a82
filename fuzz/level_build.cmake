engine_fuzz(level_build SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelBuildFuzz.cpp LINKS game_session)

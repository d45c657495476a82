engine_fuzz(game_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameIniFuzz.cpp LINKS game_shell)

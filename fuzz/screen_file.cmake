engine_fuzz(screen_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenFileFuzz.cpp LINKS game_shell)

engine_fuzz(profile_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileListFuzz.cpp LINKS game_shell)

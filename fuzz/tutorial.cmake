engine_fuzz(tutorial SOURCES ${CMAKE_CURRENT_LIST_DIR}/TutorialFuzz.cpp LINKS game_shell)

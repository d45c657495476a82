engine_fuzz(wanderers SOURCES ${CMAKE_CURRENT_LIST_DIR}/WanderersFuzz.cpp LINKS game_world)

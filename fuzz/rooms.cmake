engine_fuzz(rooms SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoomsFuzz.cpp LINKS game_world)

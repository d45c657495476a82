engine_fuzz(config_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigLoadFuzz.cpp LINKS game_config)

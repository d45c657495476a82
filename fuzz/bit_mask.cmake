engine_fuzz(bit_mask SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitMaskFuzz.cpp LINKS game_shell)

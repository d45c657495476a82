engine_bench(text_clips SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextClipsBench.cpp LINKS game_shell)

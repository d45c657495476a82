engine_fuzz(menu_screens_more SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuScreensMoreFuzz.cpp
  LINKS game_menus)

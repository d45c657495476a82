engine_fuzz(menu_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuScreensFuzz.cpp
  LINKS game_menus game_clinic)

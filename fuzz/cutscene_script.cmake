engine_fuzz(cutscene_script SOURCES ${CMAKE_CURRENT_LIST_DIR}/CutsceneScriptFuzz.cpp
  LINKS game_menus)

engine_fuzz(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneFuzz.cpp LINKS scene)

find_package(pugixml REQUIRED)
engine_bench(scene_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLoadBench.cpp
             LINKS scene pugixml::pugixml)

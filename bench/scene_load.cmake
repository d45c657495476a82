find_package(pugixml REQUIRED)
engine_bench(scene_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLoadBench.cpp
             LINKS scene pugixml::pugixml)
# The sample game's scene files, as the data build packs them.
target_compile_definitions(bench_scene_load PRIVATE
                           SAMPLE_DATA_DIR="${PROJECT_SOURCE_DIR}/data/properties")

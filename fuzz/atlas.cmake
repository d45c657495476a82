engine_fuzz(atlas SOURCES ${CMAKE_CURRENT_LIST_DIR}/AtlasFuzz.cpp LINKS resources)

engine_fuzz(image_pvr SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImagePvrFuzz.cpp LINKS graphics)

engine_fuzz(image_png SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImagePngFuzz.cpp LINKS graphics)

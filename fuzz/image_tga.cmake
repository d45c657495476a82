engine_fuzz(image_tga SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageTgaFuzz.cpp LINKS graphics)

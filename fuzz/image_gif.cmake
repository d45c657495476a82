engine_fuzz(image_gif SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageGifFuzz.cpp LINKS graphics)

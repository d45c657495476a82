engine_fuzz(image_jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageJpegFuzz.cpp LINKS graphics)

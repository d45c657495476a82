engine_fuzz(image_res SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageResFuzz.cpp LINKS graphics)

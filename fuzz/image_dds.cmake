engine_fuzz(image_dds SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageDdsFuzz.cpp LINKS graphics)

engine_fuzz(font_descriptor SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontDescriptorFuzz.cpp LINKS graphics)

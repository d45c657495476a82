engine_fuzz(text_helpers SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextHelpersFuzz.cpp LINKS foundation)

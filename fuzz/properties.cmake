engine_fuzz(properties SOURCES ${CMAKE_CURRENT_LIST_DIR}/PropertiesFuzz.cpp LINKS foundation)

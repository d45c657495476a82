engine_fuzz(string_conversions SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringConversionsFuzz.cpp LINKS foundation)

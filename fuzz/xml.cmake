engine_fuzz(xml SOURCES ${CMAKE_CURRENT_LIST_DIR}/XmlFuzz.cpp LINKS foundation)

engine_fuzz(pak SOURCES ${CMAKE_CURRENT_LIST_DIR}/PakFuzz.cpp LINKS foundation)

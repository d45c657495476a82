engine_fuzz(pak_stream SOURCES ${CMAKE_CURRENT_LIST_DIR}/PakStreamFuzz.cpp LINKS foundation)

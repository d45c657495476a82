engine_fuzz(profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileFuzz.cpp LINKS foundation)

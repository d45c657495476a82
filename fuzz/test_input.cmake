engine_fuzz(test_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestInputFuzz.cpp LINKS platform)

engine_fuzz(command_line SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineFuzz.cpp LINKS app)

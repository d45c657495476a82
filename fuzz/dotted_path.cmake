engine_fuzz(dotted_path SOURCES ${CMAKE_CURRENT_LIST_DIR}/DottedPathFuzz.cpp LINKS scene)

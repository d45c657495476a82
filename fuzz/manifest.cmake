engine_fuzz(manifest SOURCES ${CMAKE_CURRENT_LIST_DIR}/ManifestFuzz.cpp LINKS resources)

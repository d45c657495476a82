engine_fuzz(patients SOURCES ${CMAKE_CURRENT_LIST_DIR}/PatientsFuzz.cpp LINKS game_world game_test_support)

# Runs the medical centre's objects through the test harness, which only
# builds with the test suites.
if(TARGET game_test_support)
  engine_fuzz(patients SOURCES ${CMAKE_CURRENT_LIST_DIR}/PatientsFuzz.cpp LINKS game_world game_test_support)
endif()

# Runs the medical centre's objects through the game test harness. Without
# the test suites the harness is built here, from its folder's sources.
if(NOT TARGET game_test_support)
  find_package(GTest REQUIRED)
  set(harness_dir ${PROJECT_SOURCE_DIR}/tests/game/support)
  file(GLOB harness_sources CONFIGURE_DEPENDS ${harness_dir}/*.cpp)
  add_library(fuzz_game_harness STATIC ${harness_sources})
  target_include_directories(fuzz_game_harness PUBLIC ${PROJECT_SOURCE_DIR}
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_game_harness PUBLIC game_world game_config game_shell scene graphics
                        GTest::gtest)
  target_compile_definitions(fuzz_game_harness PUBLIC
                             GAME_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/game/fixtures")
  set(harness fuzz_game_harness)
else()
  set(harness game_test_support)
endif()
engine_fuzz(patients SOURCES ${CMAKE_CURRENT_LIST_DIR}/PatientsFuzz.cpp LINKS game_world ${harness})

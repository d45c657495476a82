# Helpers that keep every folder's CMakeLists.txt short.

# engine_library(<name> [DIRS <subdir>...] LINKS <lib>...)
# One library per folder: every .cpp of the folder (and of the listed
# subfolders) is a source; the folder's parent is the include root, so
# headers are included as "<folder>/Header.h".
function(engine_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# engine_tests(<library> LABEL <label> [LINKS <lib>...])
# One GoogleTest program per library, from every .cpp of the calling folder.
function(engine_tests lib)
  cmake_parse_arguments(ARG "" "LABEL" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${lib}_tests ${sources})
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${lib}_tests PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${lib}_tests PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${lib}_tests
    PROPERTIES LABELS ${ARG_LABEL}
      # Headless everywhere: no test may open a real window, sound card or
      # blocking message box. One variable per property: the discovery
      # script splits a list into separate arguments.
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
      ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# engine_fuzz(<target> SOURCES <file>... LINKS <lib>...)
# With FUZZ=ON a libFuzzer program; otherwise the same entry point linked to a
# replay driver that ctest runs over fuzz/corpus/<target>/.
function(engine_fuzz target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  set(exe fuzz_${target})
  if(FUZZ)
    add_executable(${exe} ${ARG_SOURCES})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${exe} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayDriver.cpp)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LINKS})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ENGINE_TESTS AND NOT FUZZ)
    add_test(NAME fuzz.${target}
             COMMAND ${exe} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz)
  endif()
endfunction()

# engine_bench(<name> SOURCES <file>... LINKS <lib>...)
function(engine_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

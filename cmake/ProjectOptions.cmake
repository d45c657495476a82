# Compiler settings shared by every target of the project.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Fuzzing wants speed and readable stack traces: optimised with debug
# information unless a build type is given.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  if(FUZZ)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
  else()
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
  endif()
endif()

add_compile_options(-Wall -Wextra)

# A fuzz build finds faults only with the sanitizers on, so FUZZ brings them.
if(ENGINE_SANITIZE OR FUZZ)
  # float-cast-overflow is not part of "undefined" in GCC: a number read from
  # a file and truncated to an integer out of range must still be caught.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# ThreadSanitizer, for the threaded suites (the resource loader); it cannot
# be combined with ENGINE_SANITIZE.
option(ENGINE_TSAN "Build with ThreadSanitizer" OFF)
if(ENGINE_TSAN)
  if(ENGINE_SANITIZE)
    message(FATAL_ERROR "ENGINE_TSAN and ENGINE_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZ=ON needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

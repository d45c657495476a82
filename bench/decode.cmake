find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
engine_bench(decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecodeBench.cpp
             LINKS graphics pngwriter PNG::PNG JPEG::JPEG)

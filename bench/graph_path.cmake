# Boost.Graph is header-only.
find_package(Boost REQUIRED)
engine_bench(graph_path SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphPathBench.cpp
             LINKS scene Boost::headers)

find_package(EXPAT REQUIRED)
find_package(pugixml REQUIRED)
engine_bench(xml SOURCES ${CMAKE_CURRENT_LIST_DIR}/XmlBench.cpp
             LINKS foundation EXPAT::EXPAT pugixml::pugixml)

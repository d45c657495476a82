engine_bench(particles SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticlesBench.cpp LINKS resources)

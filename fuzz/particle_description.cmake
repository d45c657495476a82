engine_fuzz(particle_description SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleDescriptionFuzz.cpp LINKS resources)

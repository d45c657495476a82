engine_fuzz(clinic_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClinicSceneFuzz.cpp LINKS game_clinic)

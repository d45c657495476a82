engine_fuzz(hit_mask SOURCES ${CMAKE_CURRENT_LIST_DIR}/HitMaskFuzz.cpp LINKS graphics)

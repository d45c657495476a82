engine_fuzz(notify_record SOURCES ${CMAKE_CURRENT_LIST_DIR}/NotifyRecordFuzz.cpp LINKS platform)

# Chat from the server: who sees it, the answers it asks for, and how its lines look.
vorlak_test(chat_reception_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatReceptionTest.cpp LIBRARIES vorlak_game vorlak_test_support)
# Its message sounds are counted on the sound tests' fake audio device.
target_include_directories(chat_reception_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/system/sound)

# The typed line's rules: server-command modes, the chat history, the silence list and the
# outgoing chat buffer.
vorlak_test(typed_line_rules_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TypedLineRulesTest.cpp
    LIBRARIES vorlak_game)

# The chat, silence and administrator lines typed into the heads-up display in a real window,
# against a scripted server.
vorlak_test(typed_line_tests OPENS_WINDOWS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TypedLineTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system vorlak_test_support)
target_include_directories(typed_line_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl ${PROJECT_SOURCE_DIR}/tests/vorlak/play)
target_compile_definitions(typed_line_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(typed_line_tests data)

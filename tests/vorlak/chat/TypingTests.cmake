# The typed line's rules: server-command modes, the chat history, the silence list and the
# outgoing chat buffer.
vorlak_test(typed_line_rules_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TypedLineRulesTest.cpp
    LIBRARIES vorlak_game)

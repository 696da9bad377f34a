vorlak_test(playing_state_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayingStateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrameLoopTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GameWorldTest.cpp
    LIBRARIES vorlak_game)

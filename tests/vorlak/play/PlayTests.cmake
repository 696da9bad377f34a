vorlak_test(playing_state_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayingStateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrameLoopTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GameWorldTest.cpp
    LIBRARIES vorlak_game vorlak_format_list_display)

# The dispatcher's verdicts that depend on a shot in flight: shots fetch their pictures from the
# texture library, which wants a GL context, so these open the test window.
vorlak_test(shot_verdict_tests OPENS_WINDOWS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GenocideTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system vorlak_test_support)
target_include_directories(shot_verdict_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)

# The frame-times file is opened once for the process, at its first use: its test has a program
# of its own.
vorlak_test(frame_timings_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameTimingsTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

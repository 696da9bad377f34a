# The client commands and the window events and keys of play, against a scripted server.
vorlak_test(client_command_tests
    SOURCES ClientCommandTest.cpp WindowEventTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

# Screenshots read back from the frame drawn in a real window.
vorlak_test(screenshot_tests OPENS_WINDOWS
    SOURCES ScreenshotTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system)
target_include_directories(screenshot_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)

# The same with the heads-up display, the control panel and the main menu in a real window.
vorlak_test(play_window_tests OPENS_WINDOWS
    SOURCES PlayWindowTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system vorlak_test_support)
target_include_directories(play_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)
target_compile_definitions(play_window_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(play_window_tests data)

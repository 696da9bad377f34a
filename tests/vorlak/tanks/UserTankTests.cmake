# The user's tank: its motion and driving from input, on small worlds without a window.
vorlak_test(usertank_tests
    SOURCES UserTankMotionTest.cpp InputDrivingTest.cpp TankControlsTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

# Its shots: they fetch their pictures from the texture library, which needs a GL context.
vorlak_test(usertank_shot_tests OPENS_WINDOWS
    SOURCES UserTankShotsTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_test_support vorlak_system)
target_include_directories(usertank_shot_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)

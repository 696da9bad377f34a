# The player base, the remote tanks and the world-weapon player, and the tanks' surroundings.
vorlak_test(player_tests
    SOURCES PlayerTest.cpp SurroundingsTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

# Shots need the texture library, and so a GL context: these tests open the test window for it.
vorlak_test(player_shot_tests OPENS_WINDOWS
    SOURCES RemoteTankTest.cpp ShotHitTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_test_support vorlak_system)
target_include_directories(player_shot_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)

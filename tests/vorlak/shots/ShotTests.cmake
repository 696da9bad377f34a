# The shots' geometry: paths, obstacle queries and the hit test, with no game around them.
vorlak_test(shot_path_tests SOURCES ShotPathTest.cpp LIBRARIES vorlak_game)

# Shots in a game, with their strategies, tanks and radar picture. Shots fetch their pictures,
# and the texture library wants a context: the test window gives one.
vorlak_test(shot_tests OPENS_WINDOWS
    SOURCES ShotStrategyTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system)
target_include_directories(shot_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)

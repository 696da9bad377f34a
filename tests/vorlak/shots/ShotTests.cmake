# The shots' geometry: paths, obstacle queries and the hit test, with no game around them.
vorlak_test(shot_path_tests SOURCES ShotPathTest.cpp LIBRARIES vorlak_game)

# The control panel and the radar without a window: layout, message lists, line breaking and the
# console echo; the radar's range, shading, projection and jamming.
vorlak_test(radar_tests SOURCES RadarRendererTest.cpp LIBRARIES vorlak_game)

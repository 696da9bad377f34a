# The control panel and the radar without a window: layout, message lists, line breaking and the
# console echo; the radar's range, shading, projection and jamming.
vorlak_test(panel_tests SOURCES ControlPanelTest.cpp LIBRARIES vorlak_game)
vorlak_test(radar_tests SOURCES RadarRendererTest.cpp LIBRARIES vorlak_game)

# The panel and the radar drawn in a real window and read back.
vorlak_test(panel_draw_tests OPENS_WINDOWS SOURCES PanelDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT} LIBRARIES vorlak_menu_drawing)
target_compile_definitions(panel_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(panel_draw_tests data)

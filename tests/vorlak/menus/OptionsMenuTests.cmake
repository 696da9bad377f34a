# The options, GUI options and video format menus: their rows, what their lists write, and the
# paging and trying of video formats, without a window.
vorlak_test(options_menu_tests SOURCES OptionsMenuTest.cpp LIBRARIES vorlak_game vorlak_format_list_display)
target_include_directories(options_menu_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/system/sound)

# The same menus laid out, keyed and drawn with the game's font, view and renderer in a window.
vorlak_test(options_menu_draw_tests OPENS_WINDOWS SOURCES OptionsMenuDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
            LIBRARIES vorlak_menu_drawing vorlak_format_list_display)
target_include_directories(options_menu_draw_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/system/sound)
target_compile_definitions(options_menu_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(options_menu_draw_tests data)

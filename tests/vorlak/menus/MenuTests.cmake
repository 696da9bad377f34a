vorlak_test(menus_tests SOURCES HUDuiKeyTest.cpp MenuStackTest.cpp LIBRARIES vorlak_game)

# A menu drawn in a window of its own with the game's font and arrow picture.
vorlak_test(menu_draw_tests OPENS_WINDOWS SOURCES MenuDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT} LIBRARIES vorlak_menu_drawing)
target_compile_definitions(menu_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(menu_draw_tests data)

# The main menu and the quit menu, laid out, keyed and drawn with the game's font.
vorlak_test(main_menu_tests OPENS_WINDOWS SOURCES MainMenuTest.cpp ${VORLAK_OGL_TEST_SUPPORT} LIBRARIES vorlak_menu_drawing)
target_compile_definitions(main_menu_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(main_menu_tests data)

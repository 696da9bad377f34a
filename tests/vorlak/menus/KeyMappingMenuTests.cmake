# The key mapping, quick keys and save world menus.
vorlak_test(key_mapping_menu_tests SOURCES KeyMappingMenuTest.cpp LIBRARIES vorlak_game vorlak_temp_folder)
target_include_directories(key_mapping_menu_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/config)

# The same menus drawn in a window of their own with the game's font.
vorlak_test(key_mapping_menu_draw_tests OPENS_WINDOWS SOURCES KeyMappingMenuDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
            LIBRARIES vorlak_menu_drawing)
target_compile_definitions(key_mapping_menu_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(key_mapping_menu_draw_tests data)

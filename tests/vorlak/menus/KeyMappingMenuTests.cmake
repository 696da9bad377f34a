# The key mapping, quick keys and save world menus.
vorlak_test(key_mapping_menu_tests SOURCES KeyMappingMenuTest.cpp LIBRARIES vorlak_game)

# The same menus drawn in a window of their own with the game's font.
vorlak_test(key_mapping_menu_draw_tests OPENS_WINDOWS SOURCES KeyMappingMenuDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
            LIBRARIES vorlak_game vorlak_system)
target_include_directories(key_mapping_menu_draw_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)
target_compile_definitions(key_mapping_menu_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
if(WIN32)
    target_compile_definitions(key_mapping_menu_draw_tests PRIVATE VORLAK_WINDOWS_BUILD=1)
else()
    target_compile_definitions(key_mapping_menu_draw_tests PRIVATE VORLAK_WINDOWS_BUILD=0)
endif()
add_dependencies(key_mapping_menu_draw_tests data)

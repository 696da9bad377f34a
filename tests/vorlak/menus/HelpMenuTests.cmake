# The help pages: paging, layout and the keys of the controls page.
vorlak_test(help_menu_tests SOURCES HelpMenuTest.cpp LIBRARIES vorlak_game)
target_include_directories(help_menu_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/config)

# Every menu reached by keys and drawn at two window sizes: nothing off the window, nothing
# overlapping. Set VORLAK_TEST_PICTURES to a folder to keep the pictures.
vorlak_test(menu_pictures_tests OPENS_WINDOWS SOURCES MenuPicturesTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_menu_drawing)
target_compile_definitions(menu_pictures_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(menu_pictures_tests data)

# The overlays of a frame drawn in a real window under the open menus.
vorlak_test(overlay_draw_tests OPENS_WINDOWS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OverlayDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_menu_drawing)
target_compile_definitions(overlay_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(overlay_draw_tests data)

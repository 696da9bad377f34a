vorlak_test(hud_tests SOURCES BlinkTimerTest.cpp HudLogicTest.cpp LIBRARIES vorlak_game)

# The display drawn in a window of its own with the game's fonts.
vorlak_test(hud_draw_tests OPENS_WINDOWS SOURCES HudDrawTest.cpp ${VORLAK_OGL_TEST_SUPPORT}
    LIBRARIES vorlak_game vorlak_system)
target_include_directories(hud_draw_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl)
target_compile_definitions(hud_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(hud_draw_tests data)
if(WIN32)
    target_compile_definitions(hud_draw_tests PRIVATE VORLAK_DRAWS_BEYOND_SCREEN=0)
else()
    target_compile_definitions(hud_draw_tests PRIVATE VORLAK_DRAWS_BEYOND_SCREEN=1)
endif()

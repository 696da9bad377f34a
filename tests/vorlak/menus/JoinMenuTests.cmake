# The join menu and the start-server menu: their fields and statuses without a window, the server
# started through a stand-in program (and the real one on a taken port), and both laid out with the
# game's font in a real window.

# Stands in for the game server beside the client: it notes the words it was started with.
add_executable(fake_server FakeServer.cpp)
target_compile_options(fake_server PRIVATE ${VORLAK_WARNINGS})
set_target_properties(fake_server PROPERTIES OUTPUT_NAME vlks RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/fake-server)

set(join_menu_test_sources JoinMenuTest.cpp StartServerMenuTest.cpp)
if(NOT WIN32)
    list(APPEND join_menu_test_sources ServerProcessPosixTest.cpp)
endif()
vorlak_test(join_menu_tests SOURCES ${join_menu_test_sources} LIBRARIES vorlak_game vorlak_test_support)
# The real server too, which gives up at once on a port that is taken.
target_compile_definitions(join_menu_tests PRIVATE
    VORLAK_FAKE_SERVER_DIRECTORY="${PROJECT_BINARY_DIR}/tests/fake-server"
    VORLAK_SERVER_PROGRAM="$<TARGET_FILE:vlks>")
add_dependencies(join_menu_tests fake_server vlks)

vorlak_test(join_menu_draw_tests OPENS_WINDOWS SOURCES JoinMenuLayoutTest.cpp ${VORLAK_OGL_TEST_SUPPORT} LIBRARIES vorlak_menu_drawing)
target_compile_definitions(join_menu_draw_tests PRIVATE VORLAK_DATA_DIRECTORY="${PROJECT_BINARY_DIR}/data")
add_dependencies(join_menu_draw_tests data)

# The arguments as the game server itself reads them.
vorlak_test(start_server_arguments_tests SOURCES ServerArgumentsAcceptedTest.cpp LIBRARIES vorlak_game vorlak_vlks)

# The world files of the start-server menu's two folders, with the documents folder pointed at the
# test's own; on Windows the shell gives that folder, and a test cannot move it.
if(NOT WIN32)
    vorlak_test(start_server_world_folder_tests SOURCES StartServerWorldFoldersTest.cpp
        LIBRARIES vorlak_game vorlak_test_support)
endif()

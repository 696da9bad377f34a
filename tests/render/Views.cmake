# The main view, the scene indexes and the view renderer; the frame tests draw into a window of
# their own and read the picture back.

vorlak_test(views_tests OPENS_WINDOWS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ViewsFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SceneIndexTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ViewRendererTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MainViewTest.cpp
        ${VORLAK_SCENE_TEST_SUPPORT}
    LIBRARIES vorlak_render vorlak_system vorlak_allocation_counter)
target_include_directories(views_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/ogl ${PROJECT_SOURCE_DIR}/tests/system)

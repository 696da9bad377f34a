# The camera's consumers: the main view, the scene indexes and the view renderer that draws a frame.

target_sources(vorlak_render PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BspSceneIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZBufferSceneIndex.cpp)
target_link_libraries(vorlak_render PUBLIC vorlak_config vorlak_system)

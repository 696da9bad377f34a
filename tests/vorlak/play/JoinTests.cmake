# The world cache and its download, apart from any server.
vorlak_test(world_cache_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WorldCacheTest.cpp LIBRARIES vorlak_game)
if(NOT WIN32)
    target_sources(world_cache_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WorldCachePosixTest.cpp)
endif()

# The server's messages applied to a joined game without a server or a window.
vorlak_test(server_message_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ServerMessagesTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

# Joining a scripted server on loopback: the exchange byte for byte, the refusals, the world cache.
vorlak_test(join_game_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/JoinGameTest.cpp
    LIBRARIES vorlak_game vorlak_test_support)

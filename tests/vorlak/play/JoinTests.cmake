# The world cache and its download, apart from any server.
vorlak_test(world_cache_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WorldCacheTest.cpp LIBRARIES vorlak_game)

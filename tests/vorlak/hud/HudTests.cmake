vorlak_test(hud_tests SOURCES BlinkTimerTest.cpp LIBRARIES vorlak_game)

# Real signals on POSIX, each in a child process of its own. The console's events on Windows:
# without a console the test skips; Wine gives a program a console only on a terminal, so the cross
# build runs it a second time on one of its own.
if(WIN32)
    vorlak_test(quit_signal_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuitSignalsWindowsTest.cpp LIBRARIES vorlak_game)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME quit_signal_tests_on_a_terminal
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-on-a-terminal.sh ${PROJECT_BINARY_DIR}/tests/quit-signal-console.txt
                    ${VORLAK_WINE_RUN} $<TARGET_FILE:quit_signal_tests>
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
        set_tests_properties(quit_signal_tests_on_a_terminal PROPERTIES SKIP_RETURN_CODE 77)
    endif()
else()
    vorlak_test(quit_signal_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuitSignalsPosixTest.cpp LIBRARIES vorlak_game)
endif()

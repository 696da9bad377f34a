# Compiler settings, third-party libraries and the helpers that every folder's CMakeLists uses.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Every client must compute the same shot paths, so floating point stays strict: no fused
# multiply-add contraction (GCC contracts by default) and no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

set(VORLAK_WARNINGS -Wall -Wextra)
if(VORLAK_WERROR)
    list(APPEND VORLAK_WARNINGS -Werror)
endif()

if(VORLAK_SANITIZE)
    set(VORLAK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${VORLAK_SANITIZER_FLAGS})
    add_link_options(${VORLAK_SANITIZER_FLAGS})
endif()

# Fuzzing: every library carries the coverage that guides the fuzzer and the sanitizers that
# catch what it provokes; only the fuzz targets link the fuzzer's own main.
if(VORLAK_FUZZ)
    set(VORLAK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                          -fno-omit-frame-pointer)
    # clang knows the printf checks under another name than the one the headers give for g++.
    add_compile_options(${VORLAK_FUZZ_FLAGS} -Wno-ignored-attributes)
    add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    # One folder that runs on any Windows machine: no MinGW runtime DLLs beside the programs.
    add_link_options(-static -static-libgcc -static-libstdc++)
    set(VORLAK_WINE_RUN ${PROJECT_SOURCE_DIR}/cmake/wine-run ${PROJECT_BINARY_DIR}/wine)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLAK_WINE_RUN})
endif()

# GLM is header-only. Only its own folder is exposed, as a system include: the host's whole include
# directory must not leak into the Windows build, and GLM warns under C++20.
find_path(VORLAK_GLM_ROOT glm/glm.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT VORLAK_GLM_ROOT)
    message(FATAL_ERROR "GLM not found (Debian: libglm-dev)")
endif()
set(VORLAK_GLM_INCLUDE ${PROJECT_BINARY_DIR}/glm-include)
file(MAKE_DIRECTORY ${VORLAK_GLM_INCLUDE})
if(NOT EXISTS ${VORLAK_GLM_INCLUDE}/glm)
    file(CREATE_LINK ${VORLAK_GLM_ROOT}/glm ${VORLAK_GLM_INCLUDE}/glm SYMBOLIC)
endif()
add_library(vorlak_glm INTERFACE)
target_include_directories(vorlak_glm SYSTEM INTERFACE ${VORLAK_GLM_INCLUDE})
target_compile_definitions(vorlak_glm INTERFACE GLM_FORCE_CTOR_INIT)

if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# A static library of one layer: vorlak_layer(<name> <sources>...) makes vorlak_<name>, whose
# headers are included as "<name>/Header.h".
function(vorlak_layer name)
    add_library(vorlak_${name} STATIC ${ARGN})
    target_include_directories(vorlak_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(vorlak_${name} PRIVATE ${VORLAK_WARNINGS})
endfunction()

# A program: vorlak_program(<target> <sources>...).
function(vorlak_program target)
    add_executable(${target} ${ARGN})
    target_compile_options(${target} PRIVATE ${VORLAK_WARNINGS})
endfunction()

if(VORLAK_BUILD_TESTS)
    if(CMAKE_CROSSCOMPILING)
        # Debian ships GoogleTest's sources for builds like this one.
        set(VORLAK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        add_subdirectory(${VORLAK_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    else()
        find_package(GTest REQUIRED)
    endif()
endif()

# A test program, run by CTest (under Wine for the Windows build):
# vorlak_test(<target> [OPENS_WINDOWS] SOURCES <files>... LIBRARIES <targets>...)
# Programs that open windows share one display, where some tests move the pointer and press keys;
# OPENS_WINDOWS makes them take turns, so that no new window takes the focus from a test's input.
function(vorlak_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OPENS_WINDOWS" "" "SOURCES;LIBRARIES")
    add_executable(${target} ${arg_SOURCES})
    target_compile_options(${target} PRIVATE ${VORLAK_WARNINGS})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    if(arg_OPENS_WINDOWS)
        set_tests_properties(${target} PROPERTIES RESOURCE_LOCK display_input)
    endif()
endfunction()

# What a build for Windows with Debian's mingw-w64 (cmake/mingw-w64-x86_64.cmake)
# takes from the Linux machine it runs on, and how its tests run there:
#  - GoogleTest, built from Debian's sources (/usr/src/googletest) with the
#    cross compiler;
#  - CLI11, header-only, from Debian's headers, which are copied aside so
#    that no other Linux header comes into the include path;
#  - the test programs run under Wine through the script wine-run made in
#    the build folder, with a Wine prefix of its own in the build folder.
#    The tests reach the sources through Wine's drive Z:, the root of the
#    Linux file system (QUILLET_HOST_DRIVE).

set(QUILLET_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
set(QUILLET_CLI11_INCLUDE_DIR /usr/include CACHE PATH "The folder holding CLI11's CLI/ headers")
set(QUILLET_HOST_DRIVE "Z:" CACHE STRING "The Windows drive under which the tests find the Linux file system")

if(QUILLET_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${QUILLET_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # GoogleTest's build names its libraries GTest::gtest and GTest::gtest_main too.

    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        find_program(QUILLET_WINE wine REQUIRED)
        find_program(QUILLET_WINESERVER wineserver REQUIRED)
        configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
            @ONLY)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
        # The build makes the prefix, so that the tests do not wait for it.
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wine-prefix/system.reg
            COMMAND ${CMAKE_BINARY_DIR}/wine-run --version
            COMMENT "Making the Wine prefix for the tests"
            VERBATIM)
        add_custom_target(wine_prefix ALL DEPENDS ${CMAKE_BINARY_DIR}/wine-prefix/system.reg)
    endif()
endif()

file(COPY ${QUILLET_CLI11_INCLUDE_DIR}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11-include)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${CMAKE_BINARY_DIR}/cli11-include)

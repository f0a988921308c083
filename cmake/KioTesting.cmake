# kio_add_test(NAME name SOURCES ... LIBS ... LABELS ... [WINDOW] [ENVIRONMENT ...] [WINE_EXCLUDE ...])
# WINE_EXCLUDE names the GoogleTest cases that do not pass under Wine yet; the Windows build
# leaves them out (the Linux build runs them all).
# WINDOW tests run the real widgets on Qt's offscreen platform, or under Wine on an X server of
# their own.
if(CMAKE_CROSSCOMPILING)
    # Debian's GoogleTest is built for Linux; the Windows programs build it from the sources that
    # libgtest-dev ships, with the same compiler.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
set(KIO_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)

function(kio_add_test)
    cmake_parse_arguments(T "WINDOW" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT;WINE_EXCLUDE" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE kio_common GTest::gtest GTest::gtest_main ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(T_WINDOW AND CMAKE_CROSSCOMPILING)
        # Windows under Wine need an X server; the wrapper starts one for the test alone.
        # Each in a Wine prefix of its own while it runs (cmake/wine-display-prefix.sh).
        add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-gui-run.sh $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(env ${T_ENVIRONMENT} "KIO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(T_WINDOW)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    if(CMAKE_CROSSCOMPILING AND T_WINE_EXCLUDE)
        list(JOIN T_WINE_EXCLUDE ":" excluded)
        list(APPEND env "GTEST_FILTER=-${excluded}")
    endif()
    if(KIO_SANITIZE)
        list(APPEND env "LSAN_OPTIONS=suppressions=${KIO_LSAN_SUPPRESSIONS}")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        ENVIRONMENT "${env}"
        TIMEOUT 300)
endfunction()

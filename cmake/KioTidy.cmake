# The tidy target runs clang-tidy 14 with the repository's .clang-tidy on kio's own sources (the
# modules and the tools; tests, benchmarks and fuzz harnesses are left out to keep it short), two
# files at a time, and fails on any finding. It reads the compile commands of this build, so run it
# after a build: generated sources must exist. In the windows preset it checks the Windows-only
# sources (below).
find_program(KIO_RUN_CLANG_TIDY run-clang-tidy-14)
find_program(KIO_CLANG_TIDY clang-tidy-14)
if(NOT KIO_RUN_CLANG_TIDY OR NOT KIO_CLANG_TIDY)
    message(STATUS "tidy target skipped: clang-tidy-14 is missing")
    return()
endif()

set(modules "(app|config|controls|core|drawing|platform|resources|tools|ui)/")

# The Windows build checks only what the Linux build does not compile: the Win32 backend and the
# sources with code of their own for Windows. clang reads them as mingw-w64's g++ does, with its
# C++ library.
if(CMAKE_CROSSCOMPILING AND WIN32)
    file(GLOB_RECURSE candidates RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/config/*.cpp ${PROJECT_SOURCE_DIR}/core/*.cpp
        ${PROJECT_SOURCE_DIR}/drawing/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp
        ${PROJECT_SOURCE_DIR}/ui/*.cpp)
    set(windows_sources)
    foreach(source IN LISTS candidates)
        file(STRINGS ${PROJECT_SOURCE_DIR}/${source} windows_lines REGEX "_WIN32")
        if(source MATCHES "/win32/" OR windows_lines)
            list(APPEND windows_sources ${PROJECT_SOURCE_DIR}/${source})
        endif()
    endforeach()
    set(library_args -extra-arg=-nostdinc++)
    # g++'s own intrinsics headers are its builtins' and not for clang: clang brings its own.
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        if(dir MATCHES "/c\\+\\+" OR NOT dir MATCHES "/gcc/")
            list(APPEND library_args -extra-arg=-isystem${dir})
        endif()
    endforeach()
    add_custom_target(tidy
        COMMAND ${KIO_RUN_CLANG_TIDY} -clang-tidy-binary ${KIO_CLANG_TIDY} -p ${CMAKE_BINARY_DIR} -j 2 -quiet
                -extra-arg=-Wno-sign-conversion ${library_args}
                -header-filter=^${PROJECT_SOURCE_DIR}/${modules} ${windows_sources}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM USES_TERMINAL)
    return()
endif()

add_custom_target(tidy
    COMMAND ${KIO_RUN_CLANG_TIDY} -clang-tidy-binary ${KIO_CLANG_TIDY} -p ${CMAKE_BINARY_DIR} -j 2 -quiet
            -extra-arg=-Wno-sign-conversion # as the build's -Wconversion means with g++
            -header-filter=^${PROJECT_SOURCE_DIR}/${modules} ^${PROJECT_SOURCE_DIR}/${modules}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM USES_TERMINAL)

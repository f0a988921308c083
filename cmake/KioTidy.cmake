# The tidy target runs clang-tidy 14 with the repository's .clang-tidy on kio's own sources (the
# modules and the tools; tests, benchmarks and fuzz harnesses are left out to keep it short), two
# files at a time, and fails on any finding. It reads the compile commands of this build, so run it
# after a build: generated sources must exist.
find_program(KIO_RUN_CLANG_TIDY run-clang-tidy-14)
find_program(KIO_CLANG_TIDY clang-tidy-14)
if(NOT KIO_RUN_CLANG_TIDY OR NOT KIO_CLANG_TIDY)
    message(STATUS "tidy target skipped: clang-tidy-14 is missing")
    return()
endif()

set(modules "(app|config|controls|core|drawing|platform|resources|tools|ui)/")
add_custom_target(tidy
    COMMAND ${KIO_RUN_CLANG_TIDY} -clang-tidy-binary ${KIO_CLANG_TIDY} -p ${CMAKE_BINARY_DIR} -j 2 -quiet
            -extra-arg=-Wno-sign-conversion # as the build's -Wconversion means with g++
            -header-filter=^${PROJECT_SOURCE_DIR}/${modules} ^${PROJECT_SOURCE_DIR}/${modules}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM USES_TERMINAL)

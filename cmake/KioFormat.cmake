# The format target rewrites the C++ sources that git tracks with clang-format 14 and the
# repository's .clang-format; format-check only reports the files that differ and fails.
# Another clang-format version lays some constructs out differently, so only 14 is used.
find_program(KIO_CLANG_FORMAT clang-format-14)
find_package(Git QUIET)
if(NOT KIO_CLANG_FORMAT OR NOT GIT_FOUND)
    message(STATUS "format targets skipped: clang-format-14 or git is missing")
    return()
endif()

foreach(target format format-check)
    set(mode fix)
    if(target STREQUAL "format-check")
        set(mode check)
    endif()
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${KIO_CLANG_FORMAT} -DGIT=${GIT_EXECUTABLE}
                -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMODE=${mode} -P ${CMAKE_CURRENT_LIST_DIR}/RunClangFormat.cmake
        VERBATIM USES_TERMINAL)
endforeach()

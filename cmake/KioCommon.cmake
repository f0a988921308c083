# Settings shared by every kio target: language level, warnings, sanitizers.
add_library(kio_common INTERFACE)
target_compile_features(kio_common INTERFACE cxx_std_20)
target_compile_options(kio_common INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Wshadow -Wconversion
    # clang's -Wconversion also takes in sign changes, which g++'s leaves out in C++: the same set on both.
    $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>
    $<$<BOOL:${KIO_WERROR}>:-Werror>)
target_compile_definitions(kio_common INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
# Each function in a section of its own, so that a program's linker can lay out the code its
# start-up runs side by side (kio_order_startup_code).
if(NOT WIN32)
    target_compile_options(kio_common INTERFACE -ffunction-sections)
endif()
if(KIO_SANITIZE)
    target_compile_options(kio_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(kio_common INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(KIO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KIO_FUZZ needs clang (libFuzzer); configure with the fuzz preset")
    endif()
    # libFuzzer's coverage in every library the harnesses reach, under the same sanitizers.
    target_compile_options(kio_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(kio_common INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Lays out the program's start-up code first and side by side, in the order of the list file
# (one symbol per line, from bench/startup-order.sh). The kernel maps a program's code in
# blocks around each page it touches, so start-up code spread over the whole program maps
# almost all of it. Needs lld; without it, or a sanitizer, the program links as usual. A list
# that no longer matches the code only lays out less well.
include(CheckLinkerFlag)
function(kio_order_startup_code target list)
    if(WIN32 OR KIO_SANITIZE OR KIO_FUZZ)
        return()
    endif()
    check_linker_flag(CXX "-fuse-ld=lld" KIO_HAVE_LLD)
    if(NOT KIO_HAVE_LLD)
        message(STATUS "lld not found: ${target}'s start-up code is not laid out together")
        return()
    endif()
    target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${list}"
                                          "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()

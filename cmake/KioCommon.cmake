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

# Runs clang-format over the C++ sources that git tracks in SOURCE_DIR.
# MODE fix rewrites them; MODE check changes nothing and fails when a file is not formatted.
# Usage: cmake -DCLANG_FORMAT=... -DGIT=... -DSOURCE_DIR=... -DMODE=fix|check -P RunClangFormat.cmake
execute_process(COMMAND ${GIT} ls-files -- "*.cpp" "*.h"
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listed "${listed}")

# A tracked file deleted in the working tree is not there to format.
set(files)
foreach(file IN LISTS listed)
    if(EXISTS ${SOURCE_DIR}/${file})
        list(APPEND files ${file})
    endif()
endforeach()

if(MODE STREQUAL "fix")
    set(options -i)
elseif(MODE STREQUAL "check")
    set(options --dry-run --Werror)
else()
    message(FATAL_ERROR "MODE must be fix or check, not '${MODE}'")
endif()
execute_process(COMMAND ${CLANG_FORMAT} ${options} ${files}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format: some files are not formatted; 'cmake --build <dir> --target format' fixes them")
endif()

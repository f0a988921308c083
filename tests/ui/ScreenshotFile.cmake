# The program's --screenshot on the offscreen platform: a writable file gets the PNG and exit
# code 0; a file in a folder that does not exist is named on stderr with the reason, and the
# exit code is not 0.
# Usage: cmake -DKIO=<kio> -DWORK=<scratch folder> -P ScreenshotFile.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${KIO} --screenshot ${WORK}/form.png ${WORK}
    RESULT_VARIABLE exit_code ERROR_VARIABLE errors)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${WORK}/form.png)
    message(FATAL_ERROR "writable file: exit code ${exit_code}, stderr: ${errors}")
endif()

set(unwritable ${WORK}/missing/form.png)
execute_process(COMMAND ${KIO} --screenshot ${unwritable} ${WORK}
    RESULT_VARIABLE exit_code ERROR_VARIABLE errors)
if(exit_code EQUAL 0)
    message(FATAL_ERROR "unwritable file: exit code 0, stderr: ${errors}")
endif()
string(FIND "${errors}" "'${unwritable}': No such file or directory" named)
if(named EQUAL -1)
    message(FATAL_ERROR "unwritable file: stderr does not name the file and the reason: ${errors}")
endif()

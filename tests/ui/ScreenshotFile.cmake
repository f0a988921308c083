# The program's --screenshot on the offscreen platform: a writable file gets the PNG and exit
# code 0; a file in a folder that does not exist is named on stderr with the reason, and the
# exit code is not 0; with --part, stderr says what was read into the form.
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

# With --part the form opens with 线长, 转角 and 孔数 read from the file; the run being
# unattended, the message that says what was read goes to stderr.
file(WRITE ${WORK}/part.nc "G92 X0 Y0\nG90 G01 X40. Y0\nX40. Y20.\nX0 Y20.\nX0 Y0\nM30\n")
execute_process(COMMAND ${KIO} --part ${WORK}/part.nc --screenshot ${WORK}/part.png ${WORK}
    RESULT_VARIABLE exit_code ERROR_VARIABLE errors)
string(FIND "${errors}" "线长：120.000 mm\n转角：4\n孔数：1\n" read)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${WORK}/part.png OR read EQUAL -1)
    message(FATAL_ERROR "--part: exit code ${exit_code}, stderr: ${errors}")
endif()

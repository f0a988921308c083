# The program without a display: the form cannot open, so kio says so on stderr with the
# --screenshot hint and ends with status 1 instead of stopping inside the toolkit; a
# screenshot still works, drawn offscreen.
# Usage: cmake -DKIO=<kio> -DWORK=<scratch folder> -P NoDisplay.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)

execute_process(COMMAND ${no_display} ${KIO} ${WORK}
    RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "form without a display: exit code ${exit_code}, expected 1; stderr: ${errors}")
endif()
string(FIND "${errors}" "no display found" says_why)
string(FIND "${errors}" "kio --screenshot" gives_hint)
if(says_why EQUAL -1 OR gives_hint EQUAL -1)
    message(FATAL_ERROR "form without a display: stderr lacks the reason or the hint: ${errors}")
endif()

execute_process(COMMAND ${no_display} ${KIO} --screenshot ${WORK}/form.png ${WORK}
    RESULT_VARIABLE exit_code ERROR_VARIABLE errors TIMEOUT 60)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${WORK}/form.png)
    message(FATAL_ERROR "screenshot without a display: exit code ${exit_code}, stderr: ${errors}")
endif()

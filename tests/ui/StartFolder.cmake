# Where the program looks for its data folder without a folder argument, in the runs that
# never ask (--set-admin-password, --screenshot): the current folder when it holds kio.ini,
# else the folder remembered from the last run, else the current folder all the same.
# Usage: cmake -DKIO=<kio> -DWORK=<scratch folder> -P StartFolder.cmake
file(REMOVE_RECURSE ${WORK})
set(data ${WORK}/data)
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${data} ${elsewhere} ${WORK}/config/kio)
file(WRITE ${data}/kio.ini "0 M1 1 0.12 1 0.15 1 0.18 2 A 3 1 3 2 3 3 99\n")
file(WRITE ${WORK}/passwords "secret\nsecret\n")
set(env ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${WORK}/config QT_QPA_PLATFORM=offscreen)

function(set_password expected_folder)
    file(REMOVE ${data}/kio-admin.conf ${elsewhere}/kio-admin.conf)
    execute_process(COMMAND ${env} ${KIO} --set-admin-password
        WORKING_DIRECTORY ${elsewhere} INPUT_FILE ${WORK}/passwords
        RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
    if(NOT exit_code EQUAL 0 OR NOT EXISTS ${expected_folder}/kio-admin.conf)
        message(FATAL_ERROR "password not set in ${expected_folder}: exit code ${exit_code}, ${output} ${errors}")
    endif()
    set(errors ${errors} PARENT_SCOPE)
endfunction()

# Remembered from the last run, and said so.
file(WRITE ${WORK}/config/kio/last-folder "${data}\n")
set_password(${data})
string(FIND "${errors}" "'${data}'" named)
if(named EQUAL -1 OR EXISTS ${elsewhere}/kio-admin.conf)
    message(FATAL_ERROR "remembered folder not used or not named: ${errors}")
endif()

# The screenshot reads kio.ini from the remembered folder: no word about a missing one.
execute_process(COMMAND ${env} ${KIO} --screenshot ${WORK}/form.png
    WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE exit_code ERROR_VARIABLE errors TIMEOUT 60)
string(FIND "${errors}" "没有 kio.ini" complains)
if(NOT exit_code EQUAL 0 OR NOT complains EQUAL -1)
    message(FATAL_ERROR "screenshot on the remembered folder: exit code ${exit_code}, stderr: ${errors}")
endif()

# A remembered folder that lost its kio.ini is passed over: the current folder, and no question.
file(RENAME ${data}/kio.ini ${data}/kio.ini.old)
set_password(${elsewhere})

# A current folder with its own kio.ini wins over the remembered one.
file(RENAME ${data}/kio.ini.old ${data}/kio.ini)
file(WRITE ${elsewhere}/kio.ini "99\n")
set_password(${elsewhere})

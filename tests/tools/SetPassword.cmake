# kio-table set-password as a person or a script runs it: the two entries on standard input,
# the setting written into the folder, and then the password guarding an import there.
# Usage: cmake -DKIO_TABLE=<kio-table> -DDEMO=<demo folder> -DWORK=<scratch folder>
#              [-DRUN=<emulator>] -P SetPassword.cmake
file(REMOVE_RECURSE ${WORK})
set(data ${WORK}/data)
file(MAKE_DIRECTORY ${data})
file(COPY ${DEMO}/kio.ini DESTINATION ${data})
file(WRITE ${WORK}/same "four words of it\nfour words of it\n")
file(WRITE ${WORK}/differ "four words of it\nfour words of if\n")
file(WRITE ${WORK}/right "four words of it\n")
file(WRITE ${WORK}/wrong "four words of if\n")

function(run expected_status input)
    execute_process(COMMAND ${RUN} ${KIO_TABLE} ${ARGN}
        WORKING_DIRECTORY ${WORK} INPUT_FILE ${WORK}/${input}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "kio-table ${ARGN} < ${input}: exit status ${status}, not ${expected_status}\n${output}${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

run(0 same set-password data)
if(NOT output STREQUAL "data/kio-admin.conf: administrator password saved\n" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "unexpected words: ${output}${errors}")
endif()
file(READ ${data}/kio-admin.conf setting)
if(NOT setting MATCHES "^\\$argon2id\\$v=19\\$m=65536,t=2,p=1\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+\n$")
    message(FATAL_ERROR "not an Argon2id setting: ${setting}")
endif()

# Entries that differ change nothing.
run(4 differ set-password data)
file(READ ${data}/kio-admin.conf after)
if(NOT after STREQUAL setting OR NOT errors STREQUAL "kio-table: the two entries differ; nothing written\n")
    message(FATAL_ERROR "the setting changed or the words are wrong: ${errors}")
endif()

# The password guards writes into the folder: a wrong one is refused, the right one writes.
run(0 same export ${DEMO}/DK-A钢0.18.dat)
file(WRITE ${WORK}/table.csv "${output}")
run(4 wrong import table.csv data/new.dat --password-stdin)
if(EXISTS ${data}/new.dat)
    message(FATAL_ERROR "written with a wrong password")
endif()
run(0 right import table.csv data/new.dat --password-stdin)
if(NOT EXISTS ${data}/new.dat)
    message(FATAL_ERROR "not written with the password set")
endif()

# Runs the application with one command line and compares what it prints and its exit code.
#   -DAPP=<binary> -DARGS=<;-list of arguments> -DEXPECTED=<file with the expected output> -DRESULT=<code>
execute_process (COMMAND timeout --signal=KILL 20 "${APP}" ${ARGS}
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file (READ "${EXPECTED}" expected)
string (TIMESTAMP year "%Y" UTC)
string (REPLACE "@YEAR@" "${year}" expected "${expected}")
if (NOT result EQUAL RESULT)
    message (FATAL_ERROR "selkirt_app ${ARGS} exited with ${result}, not ${RESULT}\n${out}\n${err}")
endif()
if (NOT out STREQUAL expected)
    message (FATAL_ERROR "selkirt_app ${ARGS} printed\n[${out}]\ninstead of\n[${expected}]")
endif()

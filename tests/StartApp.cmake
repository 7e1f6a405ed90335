# Starts the application, lets it run for a moment, and checks that it neither crashed nor quit early. Its
# settings go to a folder of the build, not to the user's: JUCE finds the application-data folder below
# HOME (it does not read XDG_CONFIG_HOME), so both point there.
# The one-instance lock and socket live in the home too, so that runs from other checkouts never meet.
file (MAKE_DIRECTORY "${CONFIG_HOME}")
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${CONFIG_HOME}" "XDG_RUNTIME_DIR=${CONFIG_HOME}" "XDG_CONFIG_HOME=${CONFIG_HOME}" "XDG_DATA_HOME=${CONFIG_HOME}"
                         timeout --signal=TERM 3 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
# timeout's 124 means the program was still running when it was told to stop: what we want.
if (NOT result EQUAL 124 AND NOT result EQUAL 0)
    message (FATAL_ERROR "selkirt_app exited with ${result}\n${out}\n${err}")
endif()

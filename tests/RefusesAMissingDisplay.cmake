# Starts the application with a display that cannot be opened: it must say so and end with a failure, not
# crash inside the window system.
#   -DAPP=<binary> -DHOME_DIR=<folder>
file (REMOVE_RECURSE "${HOME_DIR}")
file (MAKE_DIRECTORY "${HOME_DIR}")
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${HOME_DIR}" "XDG_RUNTIME_DIR=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config"
                         "DISPLAY=:4999" timeout --signal=KILL 20 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT result EQUAL 1)
    message (FATAL_ERROR "selkirt_app ended with ${result}, not 1, without a display\n${out}\n${err}")
endif()
if (NOT err MATCHES "cannot show its window: the display \":4999\" could not be opened")
    message (FATAL_ERROR "selkirt_app did not say why it stopped:\n${out}\n${err}")
endif()

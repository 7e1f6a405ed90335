# Starts the application with a fresh settings folder, sends it a signal after a moment (INT for a keyboard
# break, TERM for kill or a system shut-down, HUP for a logout), and checks that it went through its whole
# shut-down: it exits with 0 and has saved its settings with the first launch counted, a change that only
# the shut-down saves.
#   -DAPP=<binary> -DCONFIG_HOME=<folder> -DSIGNAL=INT|TERM|HUP -DTIME_FACTOR=<the build's time factor>
file (REMOVE_RECURSE "${CONFIG_HOME}")
# The one-instance lock and socket live in the home too, so that runs from other checkouts never meet.
file (MAKE_DIRECTORY "${CONFIG_HOME}")
# The shut-down's deadline, 20 s after the signal, scaled for a sanitizer's build: its render thread may
# still be in a start-up step, which the shut-down waits for.
math (EXPR kill_after "20 * ${TIME_FACTOR}")
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${CONFIG_HOME}" "XDG_RUNTIME_DIR=${CONFIG_HOME}" "XDG_CONFIG_HOME=${CONFIG_HOME}" "XDG_DATA_HOME=${CONFIG_HOME}"
                         timeout --preserve-status --signal=${SIGNAL} --kill-after=${kill_after} 3 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "selkirt_app ended with ${result} after SIG${SIGNAL}\n${out}\n${err}")
endif()
set (settings_file "${CONFIG_HOME}/.config/Halvorn/selkirt pro.settings")
if (NOT EXISTS "${settings_file}")
    message (FATAL_ERROR "selkirt_app saved no settings at ${settings_file} after SIG${SIGNAL}\n${out}\n${err}")
endif()
file (READ "${settings_file}" stored)
if (NOT stored MATCHES "name=\"launchCount\" val=\"1\"")
    message (FATAL_ERROR "the saved settings do not count the first launch:\n${stored}")
endif()

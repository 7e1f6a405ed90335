# Starts the application with a fresh settings folder, interrupts it after a moment (a keyboard break ends
# JUCE's message loop), and checks that it went through its whole shut-down: it exits with 0, reports no
# leaked objects, and has saved its settings with the first launch counted.
file (REMOVE_RECURSE "${CONFIG_HOME}")
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${CONFIG_HOME}" "XDG_CONFIG_HOME=${CONFIG_HOME}" "XDG_DATA_HOME=${CONFIG_HOME}"
                         timeout --preserve-status --signal=INT --kill-after=20 3 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "selkirt_app ended with ${result} after the interrupt\n${out}\n${err}")
endif()
if ("${out}${err}" MATCHES "Leaked objects")
    message (FATAL_ERROR "selkirt_app leaked objects at exit\n${out}\n${err}")
endif()
set (settings_file "${CONFIG_HOME}/.config/Halvorn/selkirt pro.settings")
if (NOT EXISTS "${settings_file}")
    message (FATAL_ERROR "selkirt_app saved no settings at ${settings_file}\n${out}\n${err}")
endif()
file (READ "${settings_file}" stored)
if (NOT stored MATCHES "name=\"launchCount\" val=\"1\"")
    message (FATAL_ERROR "the saved settings do not count the first launch:\n${stored}")
endif()

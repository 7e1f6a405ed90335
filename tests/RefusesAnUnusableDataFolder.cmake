# Starts the application in a home whose videos folder is a plain file, so that its data folder cannot be
# made: it must say so and end with a failure, without keeping its data or settings anywhere else.
#   -DAPP=<binary> -DHOME_DIR=<folder>
file (REMOVE_RECURSE "${HOME_DIR}")
file (MAKE_DIRECTORY "${HOME_DIR}")
file (WRITE "${HOME_DIR}/Videos" "not a folder")
# The one-instance lock and socket live in the home too, so that runs from other checkouts never meet.
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${HOME_DIR}" "XDG_RUNTIME_DIR=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config"
                         timeout --signal=KILL 20 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT result EQUAL 1)
    message (FATAL_ERROR "selkirt_app ended with ${result}, not 1, on a data folder it cannot make\n${out}\n${err}")
endif()
if (NOT err MATCHES "Videos/Halvorn\" for the program's library and recordings could not be made")
    message (FATAL_ERROR "selkirt_app did not say why it stopped:\n${out}\n${err}")
endif()
file (GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
if (written MATCHES "torvanedb|Samples|Recordings|settings")
    message (FATAL_ERROR "selkirt_app kept data or settings although it did not start:\n${written}")
endif()
foreach (place / "${HOME_DIR}")
    if (EXISTS "${place}/Halvorn")
        message (FATAL_ERROR "selkirt_app made its data folder at ${place} instead")
    endif()
endforeach()

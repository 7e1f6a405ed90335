# Starts the application once to make its library, makes the library file read-only, and starts it again:
# it must keep running (it shows why it cannot use its library) and leave the file as it was, with nothing
# moved aside or made beside it. The superuser writes a read-only file anyway, so a root run gives up that
# right for the second start.
#   -DAPP=<binary> -DHOME_DIR=<folder>
file (REMOVE_RECURSE "${HOME_DIR}")
file (MAKE_DIRECTORY "${HOME_DIR}")
# The one-instance lock and socket live in the home too, so that runs from other checkouts never meet.
set (environment "HOME=${HOME_DIR}" "XDG_RUNTIME_DIR=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}" "XDG_DATA_HOME=${HOME_DIR}")
execute_process (COMMAND ${CMAKE_COMMAND} -E env ${environment} timeout --signal=TERM 8 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file (GLOB_RECURSE libraries "${HOME_DIR}/*.torvanedb")
list (LENGTH libraries count)
if (NOT count EQUAL 1)
    message (FATAL_ERROR "the first start made ${count} libraries, not one (${result})\n${out}\n${err}")
endif()
get_filename_component (folder "${libraries}" DIRECTORY)
file (GLOB before RELATIVE "${folder}" "${folder}/*")
file (SHA256 "${libraries}" bytes)
file (CHMOD "${libraries}" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)

execute_process (COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set (launcher)
if (uid STREQUAL "0")
    set (launcher setpriv --bounding-set=-dac_override,-dac_read_search --)
endif()
execute_process (COMMAND ${CMAKE_COMMAND} -E env ${environment} ${launcher} timeout --signal=TERM 8 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file (CHMOD "${libraries}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# timeout's 124 means the program was still running when it was told to stop: what we want.
if (NOT result EQUAL 124 AND NOT result EQUAL 0)
    message (FATAL_ERROR "selkirt_app ended with ${result} over a library it cannot write\n${out}\n${err}")
endif()
file (SHA256 "${libraries}" after)
if (NOT after STREQUAL bytes)
    message (FATAL_ERROR "selkirt_app changed a library it cannot write")
endif()
file (GLOB now RELATIVE "${folder}" "${folder}/*")
if (NOT now STREQUAL before)
    message (FATAL_ERROR "beside the library there were ${before}, and now ${now}")
endif()

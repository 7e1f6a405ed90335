# Starts the application with a fresh home folder, quits it with SIGTERM, and checks that its library,
# samples and recordings went into the videos folder of that home and nothing of them was written at the
# file system's root or beside the binary (the working folder it runs in).
#   -DAPP=<binary> -DHOME_DIR=<folder>
file (REMOVE_RECURSE "${HOME_DIR}")
file (MAKE_DIRECTORY "${HOME_DIR}")
set (marker "${HOME_DIR}/.started")
file (TOUCH "${marker}")
# The one-instance lock and socket live in the home too, so that runs from other checkouts never meet.
execute_process (COMMAND ${CMAKE_COMMAND} -E env "HOME=${HOME_DIR}" "XDG_RUNTIME_DIR=${HOME_DIR}" "XDG_CONFIG_HOME=${HOME_DIR}/.config"
                         "XDG_DATA_HOME=${HOME_DIR}/.local/share" "XDG_VIDEOS_DIR=${HOME_DIR}/Videos"
                         timeout --preserve-status --signal=TERM --kill-after=20 4 "${APP}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "selkirt_app ended with ${result}\n${out}\n${err}")
endif()

set (data "${HOME_DIR}/Videos/Halvorn")
file (GLOB library "${data}/*.torvanedb")
if (NOT library OR NOT IS_DIRECTORY "${data}/Samples")
    file (GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
    message (FATAL_ERROR "selkirt_app kept no library and samples in ${data}; it wrote:\n${written}\n${out}\n${err}")
endif()

get_filename_component (binary_folder "${APP}" DIRECTORY)
execute_process (COMMAND find / "${binary_folder}" -maxdepth 1 -newer "${marker}"
                         ( -name "*.torvanedb*" -o -name Samples -o -name Recordings -o -name credentials
                           -o -name FxPresets )
                 OUTPUT_VARIABLE outside ERROR_QUIET)
if (NOT outside STREQUAL "")
    message (FATAL_ERROR "selkirt_app wrote outside its home:\n${outside}")
endif()

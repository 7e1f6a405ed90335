# Runs the decoder-callback race program under the project's sanitizer options and expects ThreadSanitizer to
# report the race in our callback, with libavcodec's frames below it, rather than a suppression hiding it.
#   -DENVIRONMENT=<scripts/test-environment> -DPROGRAM=<selkirt_decoder_callback_race>
execute_process (COMMAND timeout --signal=KILL 100 "${ENVIRONMENT}" "${PROGRAM}"
                 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if (NOT out MATCHES "the callback ran on a decoder thread: yes")
    message (FATAL_ERROR "the callback did not run on a decoder thread (exit ${result}):\n${out}\n${err}")
endif()
if (NOT err MATCHES "WARNING: ThreadSanitizer: data race")
    message (FATAL_ERROR "no race was reported (exit ${result}): a suppression hides it\n${err}")
endif()
string (REGEX MATCH "getBufferCountingUnguarded[^\n]*\n[^\n]*libavcodec" through_libavcodec "${err}")
if (NOT through_libavcodec)
    message (FATAL_ERROR "the report does not show the callback called from libavcodec:\n${err}")
endif()
if (result EQUAL 0)
    message (FATAL_ERROR "the program ended well although ThreadSanitizer reported a race:\n${err}")
endif()

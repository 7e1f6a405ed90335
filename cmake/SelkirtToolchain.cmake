# Compiler launcher, warnings and sanitizers shared by every target of the project.

find_program (SELKIRT_CCACHE ccache)
if (SELKIRT_CCACHE)
    set (CMAKE_C_COMPILER_LAUNCHER "${SELKIRT_CCACHE}")
    set (CMAKE_CXX_COMPILER_LAUNCHER "${SELKIRT_CCACHE}")
endif()

find_program (SELKIRT_MOLD mold)
if (SELKIRT_MOLD)
    add_link_options ("-fuse-ld=mold")
endif()

# Line tables are all the debug information a test build keeps: backtraces and sanitizer reports still name
# files and lines, while the build folder and the compiler cache stay a third of the size full debug
# information makes them (the test build with -g filled 4.5 GB).
set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)

# Warnings for our own code only; JUCE and the third-party headers are included as system headers.
add_library (selkirt_warnings INTERFACE)
target_compile_options (selkirt_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Wno-missing-field-initializers)

if (SELKIRT_SANITIZE)
    string (REPLACE "," ";" _sanitizers "${SELKIRT_SANITIZE}")
    foreach (s IN LISTS _sanitizers)
        if (NOT s MATCHES "^(address|thread|undefined)$")
            message (FATAL_ERROR "SELKIRT_SANITIZE: unknown sanitizer '${s}'")
        endif()
    endforeach()
    add_compile_options ("-fsanitize=${SELKIRT_SANITIZE}" -fno-omit-frame-pointer)
    add_link_options ("-fsanitize=${SELKIRT_SANITIZE}")
    if (SELKIRT_SANITIZE MATCHES "undefined")
        add_compile_options (-fno-sanitize-recover=undefined)
    endif()
    # The sanitizers' run-time libraries, for a program built without them that loads one of our instrumented
    # libraries (the LV2 bundle in JUCE's helper and in the system's hosts): the run-time must be in the
    # process from its start, so it is preloaded.
    set (SELKIRT_SANITIZER_PRELOAD "")
    foreach (s IN ITEMS address thread undefined)
        if (s IN_LIST _sanitizers)
            string (REPLACE "address" "asan" _runtime "${s}")
            string (REPLACE "thread" "tsan" _runtime "${_runtime}")
            string (REPLACE "undefined" "ubsan" _runtime "${_runtime}")
            execute_process (COMMAND "${CMAKE_CXX_COMPILER}" "-print-file-name=lib${_runtime}.so"
                             OUTPUT_VARIABLE _library OUTPUT_STRIP_TRAILING_WHITESPACE)
            file (REAL_PATH "${_library}" _library)
            list (APPEND SELKIRT_SANITIZER_PRELOAD "${_library}")
        endif()
    endforeach()
    list (JOIN SELKIRT_SANITIZER_PRELOAD ":" SELKIRT_SANITIZER_PRELOAD)
endif()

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
endif()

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

# Completes the description JUCE's LV2 helper wrote into BUNDLE: the maintainer gets no empty mailbox
# (the plug-in has no address to give, and "<>" would name the description file itself), and the one preset
# gets its label. Each file is rewritten through a temporary beside it.
# Usage: cmake -DBUNDLE=<folder> -DPRESET_LABEL=<label> -P FinishLv2Description.cmake
foreach (_name dsp.ttl manifest.ttl)
    set (_file "${BUNDLE}/${_name}")
    if (NOT EXISTS "${_file}")
        message (FATAL_ERROR "The LV2 description has no ${_name} in ${BUNDLE}")
    endif()
    file (READ "${_file}" _text)
    string (REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" _text "${_text}")
    string (REPLACE "rdfs:label \"\" ;" "rdfs:label \"${PRESET_LABEL}\" ;" _text "${_text}")
    file (WRITE "${_file}.finishing" "${_text}")
    file (RENAME "${_file}.finishing" "${_file}")
endforeach()

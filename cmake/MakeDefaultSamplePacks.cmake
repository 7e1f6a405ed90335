# Writes the default sample pack that ships in "Resources/Sample Packs": click loops and a one-shot made
# with sox, the pack document, its 4 x 4 session and a track document per sound. The folder is written
# beside its final place and renamed into it, so an interrupted build never leaves half a pack.
#   cmake -DSOX=/usr/bin/sox -DOUTPUT=<folder "Sample Packs"> -P MakeDefaultSamplePacks.cmake

if (NOT SOX OR NOT OUTPUT)
    message (FATAL_ERROR "MakeDefaultSamplePacks needs SOX and OUTPUT")
endif()

set (_pack "Starter Clicks")
set (_staging "${OUTPUT}.writing")
set (_samples "${_staging}/${_pack}/samples")
file (REMOVE_RECURSE "${_staging}")
file (MAKE_DIRECTORY "${_samples}")

# One bar of 4/4 at 120 BPM is two seconds. Each sound: file name, beats (0 for the one-shot), play mode
# (0 loop, 1 one-shot), column, then the sox arguments that make it.
set (_sounds
    "click-quarters.wav|4|0|0|synth 0.02 sine 1500 fade 0 0.02 0.015 pad 0 0.48 repeat 3"
    "click-eighths.wav|4|0|1|synth 0.015 sine 2500 fade 0 0.015 0.012 pad 0 0.235 repeat 7"
    "pulse-bar.wav|4|0|2|synth 0.05 sine 220 fade 0 0.05 0.04 gain -3 pad 0 1.95"
    "accent-hit.wav|0|1|3|synth 0.3 pluck 880 fade 0 0.3 0.25")

set (_pads "")
foreach (_sound IN LISTS _sounds)
    string (REPLACE "|" ";" _fields "${_sound}")
    list (GET _fields 0 _name)
    list (GET _fields 1 _beats)
    list (GET _fields 2 _mode)
    list (GET _fields 3 _column)
    list (GET _fields 4 _effects)
    separate_arguments (_effects UNIX_COMMAND "${_effects}")
    execute_process (COMMAND "${SOX}" -n -r 44100 -c 2 -b 16 "${_samples}/${_name}" ${_effects}
                     RESULT_VARIABLE _result ERROR_VARIABLE _error)
    if (NOT _result EQUAL 0)
        file (REMOVE_RECURSE "${_staging}")
        message (FATAL_ERROR "sox could not make ${_name}: ${_error}")
    endif()

    string (REGEX REPLACE "\\.wav$" "" _stem "${_name}")
    if (_beats GREATER 0)
        set (_timing "\"bpm\": 120, \"beats\": ${_beats}")
    else()
        set (_timing "\"beats\": 0")
    endif()
    file (WRITE "${_samples}/${_stem}.json"
          "{\"name\": \"${_name}\", \"attack\": 0, \"decay\": 0, \"sustain\": 1, ${_timing}}\n")

    if (NOT _pads STREQUAL "")
        string (APPEND _pads ",\n")
    endif()
    string (APPEND _pads "        {\"col\": ${_column}, \"line\": 0, \"sampleName\": \"${_name}\", \"playMode\": ${_mode}}")
endforeach()

file (WRITE "${_staging}/${_pack}/4x4.json" "{\"column_number\": 4, \"row_number\": 4,
  \"tracks\": [{\"col\": 0, \"colorId\": 1}, {\"col\": 1, \"colorId\": 2}, {\"col\": 2, \"colorId\": 3},
             {\"col\": 3, \"colorId\": 4}],
  \"grids\": [{\"grid_type\": 0, \"pads\": [
${_pads}]}]}
")

file (WRITE "${_staging}/${_pack}/${_pack}.json" "{\"name\": \"${_pack}\", \"author\": \"Selkirt\",
  \"productId\": \"com.selkirt.pack.starter-clicks\", \"user\": \"0\", \"bpm\": 120, \"version\": \"1\",
  \"short_description\": \"Click loops and a hit to start playing with\",
  \"sessions\": [\"4x4.json\"]}
")

file (REMOVE_RECURSE "${OUTPUT}")
file (RENAME "${_staging}" "${OUTPUT}")

# Writes the built-in skin's resource table as C++: one constant array per file, the names with "\" as the
# folder separator in list order, and the names' 32-bit string hashes (31 x h + character, wrapping) sorted
# for a binary search. Run as a script at build time:
#   cmake -DLIST_FILE=<names, one a line, "/" separators> -DROOT=<folder> -DOUTPUT=<file.cpp> -P <this>
# Two names with one hash stop the build: the lookup would need more than one comparison of names.

cmake_minimum_required (VERSION 3.25)

foreach (required LIST_FILE ROOT OUTPUT)
    if (NOT DEFINED ${required})
        message (FATAL_ERROR "EmbedSkinResources: ${required} is not set")
    endif()
endforeach()

file (STRINGS "${LIST_FILE}" names)
list (FILTER names EXCLUDE REGEX "^[ \t]*(#|$)")

set (arrays "")
set (nameLines "")
set (entryLines "")
set (hashes "")
set (index 0)

foreach (name IN LISTS names)
    set (file "${ROOT}/${name}")
    if (NOT EXISTS "${file}")
        message (FATAL_ERROR "EmbedSkinResources: the listed resource ${name} is missing from ${ROOT}")
    endif()

    file (READ "${file}" hex HEX)
    string (LENGTH "${hex}" hexLength)
    math (EXPR size "${hexLength} / 2")
    string (REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string (APPEND arrays "    const unsigned char resource${index}[] = {${bytes}0x00};\n")

    string (REPLACE "/" "\\\\" escapedName "${name}")
    string (APPEND nameLines "    \"${escapedName}\",\n")
    string (APPEND entryLines "    {reinterpret_cast<const char*> (resource${index}), ${size}},\n")

    # The hash of the name as the program spells it, with "\" separators.
    string (REPLACE "/" "\\" backslashed "${name}")
    string (HEX "${backslashed}" nameHex)
    string (LENGTH "${nameHex}" nameHexLength)
    set (hash 0)
    set (at 0)
    while (at LESS nameHexLength)
        string (SUBSTRING "${nameHex}" ${at} 2 pair)
        math (EXPR hash "(${hash} * 31 + 0x${pair}) & 0xFFFFFFFF")
        math (EXPR at "${at} + 2")
    endwhile()

    math (EXPR hashHex "${hash}" OUTPUT_FORMAT HEXADECIMAL)
    string (SUBSTRING "${hashHex}" 2 -1 digits)
    string (LENGTH "${digits}" digitCount)
    while (digitCount LESS 8)
        string (PREPEND digits "0")
        math (EXPR digitCount "${digitCount} + 1")
    endwhile()

    foreach (seen IN LISTS hashes)
        if (seen MATCHES "^${digits}:")
            message (FATAL_ERROR "EmbedSkinResources: ${name} has the hash of another resource (${seen})")
        endif()
    endforeach()

    list (APPEND hashes "${digits}:${index}")
    math (EXPR index "${index} + 1")
endforeach()

list (SORT hashes)
set (hashLines "")
foreach (entry IN LISTS hashes)
    string (REPLACE ":" ";" parts "${entry}")
    list (GET parts 0 digits)
    list (GET parts 1 position)
    string (APPEND hashLines "    {0x${digits}u, ${position}},\n")
endforeach()

set (text "// Generated at build time from the skin's files by cmake/EmbedSkinResources.cmake: do not edit.

#include \"application/SkinResourceTable.h\"

namespace torvane_program::skin_resource_table
{
namespace
{
${arrays}} // namespace

const int count = ${index};

const char* const names[] = {
${nameLines}};

const Resource resources[] = {
${entryLines}};

const HashEntry byHash[] = {
${hashLines}};

} // namespace torvane_program::skin_resource_table
")

file (WRITE "${OUTPUT}" "${text}")

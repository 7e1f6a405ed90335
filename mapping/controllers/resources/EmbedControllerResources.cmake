# Writes the delivered controller documents and pictures of this folder into one C++ source, as byte arrays in
# file-name order, each followed by a zero byte its size leaves out:
#   cmake -DRESOURCES=<folder> -DOUTPUT=<file.cpp> -P EmbedControllerResources.cmake

file (GLOB files RELATIVE "${RESOURCES}" "${RESOURCES}/*.mappings" "${RESOURCES}/*.svg" "${RESOURCES}/*.png")
list (SORT files)
set (arrays "")
set (entries "")
set (index 0)
foreach (name IN LISTS files)
    file (READ "${RESOURCES}/${name}" hex HEX)
    file (SIZE "${RESOURCES}/${name}" size)
    string (APPEND hex "00")
    string (REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string (REGEX REPLACE "(('\\\\x..',){24})" "\\1\n" bytes "${bytes}")
    string (APPEND arrays "const char resource${index}[] = {\n${bytes}};\n")
    string (APPEND entries "    {\"${name}\", resource${index}, ${size}},\n")
    math (EXPR index "${index} + 1")
endforeach()

set (source "// Made by mapping/controllers/resources/EmbedControllerResources.cmake: do not edit.\n")
string (APPEND source "#include \"mapping/controllers/BuiltinDocuments.h\"\n\nnamespace control::documents\n{\n\n")
string (APPEND source "namespace\n{\n\n${arrays}\n} // namespace\n\n")
string (APPEND source "extern const BuiltinDocument kEntries[];\nextern const size_t kEntryCount;\n\n")
string (APPEND source "const BuiltinDocument kEntries[] = {\n${entries}};\n\n")
string (APPEND source "const size_t kEntryCount = sizeof (kEntries) / sizeof (BuiltinDocument);\n\n")
string (APPEND source "} // namespace control::documents\n")

# Rewritten only when it changes, so unchanged documents compile nothing again.
set (temporary "${OUTPUT}.part")
file (WRITE "${temporary}" "${source}")
file (COPY_FILE "${temporary}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file (REMOVE "${temporary}")

# Writes the built-in shader texts and pictures into one C++ source, as byte arrays in file-name order:
#   cmake -DSHADERS=<folder> -DPICTURES=<folder> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
# A resource's name is its path below its folder with "\" between folder and file; texts end with a zero byte
# their length leaves out.

function (embed_folder folder kind terminate out_arrays out_entries)
    file (GLOB_RECURSE files RELATIVE "${folder}" "${folder}/*")
    list (SORT files)
    set (arrays "")
    set (entries "")
    set (index 0)
    foreach (relative IN LISTS files)
        file (READ "${folder}/${relative}" hex HEX)
        file (SIZE "${folder}/${relative}" size)
        if (terminate)
            string (APPEND hex "00")
        endif()
        string (REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
        string (REGEX REPLACE "(('\\\\x..',){24})" "\\1\n" bytes "${bytes}")
        string (REPLACE "/" "\\\\" name "${relative}")
        string (APPEND arrays "const char ${kind}${index}[] = {\n${bytes}};\n")
        string (APPEND entries "    {\"${name}\", ${kind}${index}, ${size}},\n")
        math (EXPR index "${index} + 1")
    endforeach()
    set (${out_arrays} "${arrays}" PARENT_SCOPE)
    set (${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

embed_folder ("${SHADERS}" text TRUE text_arrays text_entries)
embed_folder ("${PICTURES}" picture FALSE picture_arrays picture_entries)

set (source "// Made by video/resources/EmbedResources.cmake from the files of video/resources: do not edit.\n")
string (APPEND source "#include \"video/resources/ResourceBundle.h\"\n\nnamespace video\n{\n\nnamespace\n{\n\n")
string (APPEND source "${text_arrays}\n${picture_arrays}\n} // namespace\n\n")
string (APPEND source "const ResourceBundle::Entry ResourceBundle::kShaderEntries[] = {\n${text_entries}};\n\n")
string (APPEND source "const std::size_t ResourceBundle::kShaderEntryCount =\n")
string (APPEND source "    sizeof (ResourceBundle::kShaderEntries) / sizeof (ResourceBundle::Entry);\n\n")
string (APPEND source "const ResourceBundle::Entry ResourceBundle::kPictureEntries[] = {\n${picture_entries}};\n\n")
string (APPEND source "const std::size_t ResourceBundle::kPictureEntryCount =\n")
string (APPEND source "    sizeof (ResourceBundle::kPictureEntries) / sizeof (ResourceBundle::Entry);\n\n")
string (APPEND source "} // namespace video\n")

# Rewritten only when it changes, so an unchanged catalogue compiles nothing again.
set (temporary "${OUTPUT}.part")
file (WRITE "${temporary}" "${source}")
file (COPY_FILE "${temporary}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file (REMOVE "${temporary}")

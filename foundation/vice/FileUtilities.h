#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace vice
{

// Paths, files, byte sizes and file names. Stateless; any thread. Unit words pass through
// juce::translate, so a loaded translation replaces them.

/** True when the file system knows the path; with mustNotBeDirectory set, a directory gives false. */
bool pathExists (const juce::String& path, bool mustNotBeDirectory);

/** The size in bytes the file system reports for the path; 0 when it cannot tell. */
int64_t fileSize (const juce::String& path);

/** A byte count as text: empty for 0, "1 Byte", up to 1023 "n Bytes", then KB, MB and GB with one
    decimal rounded half up ("1.5 KB"). */
juce::String sizeInBytesToText (int64_t numBytes);

/** A byte count as a whole number (truncated, clamped to the int range) of a unit: 0 bytes, 1 KB,
    2 MB, 3 GB. 0 and 1 byte give 1 byte. */
void splitSizeInBytes (int64_t numBytes, int& value, int& unitIndex);

/** The name with every one of the characters " # @ , ; : < > * ^ | ? \ / ' replaced by the replacement,
    without trailing dots and spaces, and shortened to 128 characters keeping a short extension whole. */
juce::String makeValidFileName (const juce::String& name, juce::juce_wchar replacement);

/** makeValidFileName with "_" as the replacement. */
juce::String makeValidFileNameWithUnderscores (const juce::String& name);

/** A child of the directory named after the sanitised name that does not exist yet: the name itself,
    else name-1, name-2, ... (before the extension). */
juce::File uniqueChildFile (const juce::File& directory, const juce::String& name);

/** The file when it does not exist, else the first missing sibling name_0, name_1, ... (before the
    extension). */
juce::File uniqueSiblingFile (const juce::File& file);

/** True when a running process's executable path ends with the file's name. Reads the process list of
    the operating system; no command is run. */
bool isProcessRunning (const juce::File& executable);

/** Opens an existing file (or the URL it names) with the system's default application; false when the
    file does not exist or cannot be opened. */
bool openFile (const juce::File& file, const juce::String& parameters);

/** The user's application-data folder. */
juce::File getApplicationDataDirectory();

/** The file name of the path read as an absolute path. */
juce::String fileNameOfPath (const juce::String& path);

/** The extension, with its dot, of the path read as an absolute path; empty when there is none. */
juce::String extensionOfPath (const juce::String& path);

/** The file name without its extension of the path read as an absolute path. */
juce::String stemOfPath (const juce::String& path);

/** The path with native separators turned into "/"; unchanged on this platform. */
juce::String toSlashSeparators (const juce::String& path);

/** The path with "/" turned into native separators; unchanged on this platform. */
juce::String fromSlashSeparators (const juce::String& path);

/** The path in the platform's own form; unchanged on this platform. */
juce::String nativePathOf (const juce::String& path);

/** Makes files one file per path, in order (relative paths from the current directory). */
void filesFromPaths (const juce::StringArray& paths, juce::Array<juce::File>& files);

/** Makes result the files, in order, for which the predicate holds. */
void filterFiles (const juce::Array<juce::File>& files,
                  const std::function<bool (const juce::File&)>& predicate, juce::Array<juce::File>& result);

/** True when the predicate holds for every file (so for none). */
bool allFiles (const juce::Array<juce::File>& files,
               const std::function<bool (const juce::File&)>& predicate);

/** True when the predicate holds for at least one file. */
bool anyFile (const juce::Array<juce::File>& files, const std::function<bool (const juce::File&)>& predicate);

/** True when at least one of the files is an existing directory. */
bool anyIsDirectory (const juce::Array<juce::File>& files);

/** The sum of the sizes of every file in the directory and its subdirectories. */
int64_t directorySize (const juce::File& directory);

/** The file ready to be written: a missing file as it is, an existing regular file deleted first; an
    existing directory gives an empty file reference, since it is never deleted for this. */
juce::File prepareForWriting (const juce::File& file);

/** Creates the destination folder, then moves or copies the direct children of each folder, of the
    kinds (juce::File::TypesOfFileToFind) matching the wildcard, to children of the same name in the
    destination; without overwrite a child whose target exists as a file is skipped. True when every
    transfer attempted succeeded. */
bool transferDirectoryContents (const juce::Array<juce::File>& folders, const juce::File& destination,
                                int typesOfFileToFind, const juce::String& wildcard, bool overwrite,
                                bool move);

} // namespace vice

/*
 * Answers questions about paths, files and processes, turns byte counts into text or a value with
 * a unit, and picks, filters and transfers files. The two size formatters share the unit
 * constants, so they change unit at the same byte counts, and the functions that split a path
 * share one helper that makes it absolute first. Results that depend on the disk describe it at
 * the moment of the call; finding a free name reserves nothing. Directory work goes entry by
 * entry, and one failed transfer does not stop the rest.
 */
#include "foundation/vice/FileUtilities.h"

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace vice
{

namespace file_utilities_detail
{
    constexpr int64_t kilo = 1024;
    constexpr int64_t mega = kilo * kilo;
    constexpr int64_t giga = mega * kilo;
    constexpr int maxFileNameLength = 128;

    // Adding 0.5 before the floor rounds tenths half up: 1587 bytes in KB is 1.5498, giving 1.5,
    // while 1588 bytes is 1.5508, giving 1.6.
    juce::String oneDecimalHalfUp (int64_t numBytes, int64_t unit)
    {
        const double value = static_cast<double> (numBytes) / static_cast<double> (unit);
        return juce::String (std::floor (value * 10.0 + 0.5) / 10.0, 1);
    }

    // Needed above all for GB: the largest 64-bit count divided by 2^30 is about 8.6 billion, more
    // than an int holds.
    int clampToInt (int64_t value) noexcept
    {
        return static_cast<int> (
            juce::jlimit<int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
    }

    // juce::File expects an absolute path, so "a/b.wav" is read as "/a/b.wav". The result serves
    // for splitting the text, not for opening the file.
    juce::File asAbsoluteFile (const juce::String& path)
    {
        return juce::File (path.startsWithChar ('/') ? path : "/" + path);
    }
} // namespace file_utilities_detail

bool pathExists (const juce::String& path, bool mustNotBeDirectory)
{
    struct stat info;

    // stat follows symbolic links, so a link whose target is missing counts as not existing.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return false;

    return !(mustNotBeDirectory && S_ISDIR (info.st_mode));
}

int64_t fileSize (const juce::String& path)
{
    struct stat info;
    return ::stat (path.toRawUTF8(), &info) == 0 ? static_cast<int64_t> (info.st_size) : 0;
}

juce::String sizeInBytesToText (int64_t numBytes)
{
    using namespace file_utilities_detail;

    if (numBytes == 0)
        return {};

    if (numBytes == 1)
        return "1 " + juce::translate ("Byte");

    if (numBytes < kilo)
        return juce::String (numBytes) + " " + juce::translate ("Bytes");

    if (numBytes < mega)
        return oneDecimalHalfUp (numBytes, kilo) + " " + juce::translate ("KB");

    if (numBytes < giga)
        return oneDecimalHalfUp (numBytes, mega) + " " + juce::translate ("MB");

    return oneDecimalHalfUp (numBytes, giga) + " " + juce::translate ("GB");
}

void splitSizeInBytes (int64_t numBytes, int& value, int& unitIndex)
{
    using namespace file_utilities_detail;

    // The unsigned cast turns a negative count into a huge number, so only 0 and 1 enter this
    // branch; a negative count goes to the next one.
    if (static_cast<uint64_t> (numBytes) <= 1)
    {
        value = 1;
        unitIndex = 0;
    }
    else if (numBytes < kilo)
    {
        value = clampToInt (numBytes);
        unitIndex = 0;
    }
    else if (numBytes < mega)
    {
        // Integer division drops the remainder: 1536 bytes give value 1 with unit 1, where
        // sizeInBytesToText would say 1.5 KB.
        value = clampToInt (numBytes / kilo);
        unitIndex = 1;
    }
    else if (numBytes < giga)
    {
        value = clampToInt (numBytes / mega);
        unitIndex = 2;
    }
    else
    {
        value = clampToInt (numBytes / giga);
        unitIndex = 3;
    }
}

juce::String makeValidFileName (const juce::String& name, juce::juce_wchar replacement)
{
    using namespace file_utilities_detail;

    static const juce::String forbidden ("\"#@,;:<>*^|?\\/'");
    juce::String result;
    result.preallocateBytes (name.getNumBytesAsUTF8());

    // Walks by character, not by byte, so a multi-byte UTF-8 character is tested and copied whole.
    for (auto p = name.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result << juce::String::charToString (forbidden.containsChar (c) ? replacement : c);
    }

    // Trimmed before measuring, so trailing dots and spaces neither count towards the limit nor
    // pass for an extension.
    result = result.trimCharactersAtEnd (". ");
    const int length = result.length();

    if (length <= maxFileNameLength)
        return result;

    const int lastDot = result.lastIndexOfChar ('.');

    // Keeps the extension only when it has at most 11 characters, dot included. A 140-character
    // name with its last dot at index 136 passes, since 136 > 128: the first 124 characters plus
    // the 4 of the extension make 128.
    if (lastDot > juce::jmax (length - 12, 0))
    {
        const auto extension = result.substring (lastDot);
        return result.substring (0, maxFileNameLength - extension.length()) + extension;
    }

    return result.substring (0, maxFileNameLength);
}

juce::String makeValidFileNameWithUnderscores (const juce::String& name)
{
    return makeValidFileName (name, '_');
}

// With "take.wav" and "take-1.wav" present the result is "take-2.wav". The name is sanitised once,
// before the first check, so every numbered candidate derives from the clean form.
juce::File uniqueChildFile (const juce::File& directory, const juce::String& name)
{
    const auto first = directory.getChildFile (makeValidFileNameWithUnderscores (name));

    if (!first.exists())
        return first;

    const auto stem = first.getFileNameWithoutExtension();
    const auto extension = first.getFileExtension();

    for (int k = 1;; ++k)
    {
        const auto candidate = directory.getChildFile (stem + "-" + juce::String (k) + extension);

        if (!candidate.exists())
            return candidate;
    }
}

// Unlike uniqueChildFile, this counts from 0, joins with an underscore and takes the name as it
// stands, without sanitising it.
juce::File uniqueSiblingFile (const juce::File& file)
{
    if (!file.exists())
        return file;

    const auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();

    for (int k = 0;; ++k)
    {
        const auto candidate = file.getSiblingFile (stem + "_" + juce::String (k) + extension);

        if (!candidate.exists())
            return candidate;
    }
}

bool isProcessRunning (const juce::File& executable)
{
    const auto name = executable.getFileName();

    // Every path ends with the empty string, so without this check an empty name would match the
    // first process looked at.
    if (name.isEmpty())
        return false;

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto processFolder = entry.getFile();

        // In /proc a folder named with digits only belongs to a process; the others hold system
        // information.
        if (!processFolder.getFileName().containsOnly ("0123456789"))
            continue;

        // The "exe" entry is a symbolic link to the program the process runs, so its target gives
        // the full path of the executable.
        const auto target = processFolder.getChildFile ("exe").getLinkedTarget();

        if (target.getFullPathName().endsWith (name))
            return true;
    }

    return false;
}

bool openFile (const juce::File& file, const juce::String& parameters)
{
    return file.exists() && file.startAsProcess (parameters);
}

juce::File getApplicationDataDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::String fileNameOfPath (const juce::String& path)
{
    return file_utilities_detail::asAbsoluteFile (path).getFileName();
}

juce::String extensionOfPath (const juce::String& path)
{
    return file_utilities_detail::asAbsoluteFile (path).getFileExtension();
}

juce::String stemOfPath (const juce::String& path)
{
    return file_utilities_detail::asAbsoluteFile (path).getFileNameWithoutExtension();
}

juce::String toSlashSeparators (const juce::String& path)
{
    return path;
}

juce::String fromSlashSeparators (const juce::String& path)
{
    return path;
}

juce::String nativePathOf (const juce::String& path)
{
    return path;
}

void filesFromPaths (const juce::StringArray& paths, juce::Array<juce::File>& files)
{
    // Keeps the array's storage, so a caller that reuses one array avoids allocating each time.
    files.clearQuick();
    files.ensureStorageAllocated (paths.size());

    for (const auto& path : paths)
        files.add (juce::File::getCurrentWorkingDirectory().getChildFile (path));
}

void filterFiles (const juce::Array<juce::File>& files,
                  const std::function<bool (const juce::File&)>& predicate, juce::Array<juce::File>& result)
{
    // The result is emptied before the input is read, so the two arguments must be different
    // arrays.
    result.clearQuick();

    for (const auto& file : files)
        if (predicate (file))
            result.add (file);
}

bool allFiles (const juce::Array<juce::File>& files, const std::function<bool (const juce::File&)>& predicate)
{
    for (const auto& file : files)
        if (!predicate (file))
            return false;

    return true;
}

bool anyFile (const juce::Array<juce::File>& files, const std::function<bool (const juce::File&)>& predicate)
{
    for (const auto& file : files)
        if (predicate (file))
            return true;

    return false;
}

bool anyIsDirectory (const juce::Array<juce::File>& files)
{
    return anyFile (files, [] (const juce::File& f) { return f.isDirectory(); });
}

int64_t directorySize (const juce::File& directory)
{
    int64_t total = 0;

    // Sizes come from fileSize, so a file that disappears between the listing and the query adds 0
    // instead of ending the sum.
    for (const auto& file : directory.findChildFiles (juce::File::findFiles, true, "*"))
        total += fileSize (file.getFullPathName());

    return total;
}

juce::File prepareForWriting (const juce::File& file)
{
    if (!file.exists())
        return file;

    // Must come before the deletion below, which is meant for files only. Callers have to check
    // for the empty reference before writing.
    if (file.isDirectory())
        return {};

    file.deleteFile();
    return file;
}

// Only direct children are matched, but a matching subdirectory is transferred with all it
// contains. When two source folders hold a file of the same name and overwrite is off, the one
// from the earlier folder stays.
bool transferDirectoryContents (const juce::Array<juce::File>& folders, const juce::File& destination,
                                int typesOfFileToFind, const juce::String& wildcard, bool overwrite,
                                bool move)
{
    // Succeeds as well when the folder is already there.
    if (!destination.createDirectory())
        return false;

    bool allDone = true;

    for (const auto& folder : folders)
    {
        if (!folder.isDirectory())
            continue;

        // The list is complete before the first transfer, so moving children away does not disturb
        // the loop.
        for (const auto& child : folder.findChildFiles (typesOfFileToFind, false, wildcard))
        {
            const auto target = destination.getChildFile (child.getFileName());

            // A skipped child does not count as a failure, so the result can be true although
            // nothing was transferred.
            if (!overwrite && target.existsAsFile())
                continue;

            bool done;

            if (move)
                done = child.moveFileTo (target);
            else if (child.isDirectory())
                done = child.copyDirectoryTo (target);
            else
                done = child.copyFileTo (target);

            // The transfer has already run by now, so an earlier failure is remembered without
            // keeping later children from being tried.
            allDone = allDone && done;
        }
    }

    return allDone;
}

} // namespace vice

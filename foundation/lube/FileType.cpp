/*
 * Turns files into path text and path tokens back into files, through the shared instance.
 */
#include "foundation/lube/FileType.h"

#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

namespace lube
{

const FileType& FileType::getInstance()
{
    static const auto* const instance = new FileType();
    return *instance;
}

const juce::File& FileType::fileOf (const ValueData& data) noexcept
{
    // Static, because a reference to it is returned and must outlive the call.
    static const juce::File noFile;
    return holds (data) ? get (data) : noFile;
}

bool FileType::isSerializable (const ValueData&) const
{
    return true;
}

juce::String FileType::toString (const ValueData& data) const
{
    return fileOf (data).getFullPathName();
}

bool FileType::parse (ValueData& data, TokenStream& tokens) const
{
    // Only peeks, so a refusal leaves the token in place.
    const auto next = tokens.lookAhead (1);

    // Reading a file from nothing at all would succeed with an empty path.
    if (next == ValueScanner::QuotedString || next == ValueScanner::End)
        return false;

    juce::String path;
    tokens.nextToken (path);

    // juce::File expects an absolute path, so a relative one is resolved first: notes.txt read in
    // /home/work becomes /home/work/notes.txt.
    store (data, juce::File::isAbsolutePath (path)
                     ? juce::File (path)
                     : juce::File::getCurrentWorkingDirectory().getChildFile (path));
    return true;
}

} // namespace lube

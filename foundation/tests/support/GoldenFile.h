#pragma once

// Stored copies of what the program writes (documents, rows, messages), kept in a folder's tests/data/golden
// and compared byte for byte. With SELKIRT_WRITE_GOLDEN=1 in the environment the comparison writes the
// copy instead, so that a deliberate change of a format is one run and a reviewed diff.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support
{

/** Whether the text's UTF-8 bytes equal the stored copy's; on a difference, the first line that differs.
   Writes the copy instead when SELKIRT_WRITE_GOLDEN is set. Test thread. */
inline ::testing::AssertionResult matchesGolden (const juce::File& golden, const juce::String& text)
{
    if (const char* write = std::getenv ("SELKIRT_WRITE_GOLDEN"); write != nullptr && *write == '1')
    {
        if (!golden.getParentDirectory().createDirectory() ||
            !golden.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return ::testing::AssertionFailure() << "could not write " << golden.getFullPathName();
        return ::testing::AssertionSuccess();
    }
    if (!golden.existsAsFile())
        return ::testing::AssertionFailure() << "no stored copy " << golden.getFullPathName();

    juce::MemoryBlock bytes;
    golden.loadFileAsData (bytes);
    if (bytes.getSize() == text.getNumBytesAsUTF8() &&
        (bytes.isEmpty() || std::memcmp (bytes.getData(), text.toRawUTF8(), bytes.getSize()) == 0))
        return ::testing::AssertionSuccess();

    const auto stored =
        juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int)bytes.getSize());

    juce::StringArray expected, actual;
    expected.addLines (stored);
    actual.addLines (text);
    for (int i = 0; i < juce::jmax (expected.size(), actual.size()); ++i)
        if (i >= expected.size() || i >= actual.size() || expected[i] != actual[i])
            return ::testing::AssertionFailure()
                   << golden.getFileName() << " line " << (i + 1) << ": stored \"" << expected[i]
                   << "\", written \"" << actual[i] << "\"";
    return ::testing::AssertionFailure()
           << golden.getFileName() << ": line endings, final newline or bytes differ";
}

} // namespace testing_support

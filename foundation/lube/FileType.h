#pragma once

#include "foundation/lube/CustomCopyableType.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The type of a juce::File on the heap. Serializable only: its text form is the full path, unquoted. */
class FileType : public CustomCopyableType<juce::File>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const FileType& getInstance();

    /** The held file, or the empty file for data that holds none. */
    static const juce::File& fileOf (const ValueData& data) noexcept;

    bool isSerializable (const ValueData& data) const override;
    /** The full path name. */
    juce::String toString (const ValueData& data) const override;
    /** Takes the next token's text as scanned as the path (a relative one from the current folder); a
        QuotedString or the end of the text fails, consuming nothing. An absolute path scans as one error
        token holding the rest of the text, so a path printed at the end of a text reads back whole. */
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    FileType() = default;
};

} // namespace lube

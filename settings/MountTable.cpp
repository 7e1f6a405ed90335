#include "settings/MountTable.h"

#include "settings/SystemRoot.h"

namespace machine
{

std::vector<MountEntry> MountTable::read()
{
    juce::StringArray lines;
    lines.addLines (systemFile ("/proc/self/mountinfo").loadFileAsString());
    std::vector<MountEntry> entries;

    for (const auto& line : lines)
        if (auto entry = parseLine (line))
            entries.push_back (std::move (*entry));

    return entries;
}

std::optional<MountEntry> MountTable::parseLine (const juce::String& line)
{
    juce::StringArray fields;
    fields.addTokens (line, " ", "");
    fields.removeEmptyStrings();

    // id, parent, device numbers, root, mount point, options, optional fields, "-", type, source, options.
    const auto separator = fields.indexOf ("-");

    if (fields.size() < 10 || separator < 6 || separator + 2 >= fields.size() ||
        !fields[0].containsOnly ("0123456789") || !fields[4].startsWithChar ('/'))
        return std::nullopt;

    return MountEntry{decodeEscapes (fields[4]), decodeEscapes (fields[separator + 2]),
                      decodeEscapes (fields[separator + 1])};
}

juce::String MountTable::decodeEscapes (const juce::String& field)
{
    if (!field.containsChar ('\\'))
        return field;

    juce::MemoryOutputStream bytes;
    const auto* raw = field.toRawUTF8();

    for (size_t i = 0; raw[i] != 0; ++i)
    {
        const auto isOctal = [] (char c) { return c >= '0' && c <= '7'; };

        if (raw[i] == '\\' && isOctal (raw[i + 1]) && isOctal (raw[i + 2]) && isOctal (raw[i + 3]))
        {
            bytes.writeByte (static_cast<char> (((raw[i + 1] - '0') << 6) | ((raw[i + 2] - '0') << 3) |
                                                (raw[i + 3] - '0')));
            i += 3;
        }
        else
        {
            bytes.writeByte (raw[i]);
        }
    }

    return bytes.toUTF8();
}

} // namespace machine

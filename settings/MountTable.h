#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace machine
{

/** One mounted file system, as the kernel lists it in /proc/self/mountinfo. */
struct MountEntry
{
    juce::String mountPoint;
    juce::String device;
    juce::String fileSystemType;
};

/** Reads the process's table of mounted file systems. */
class MountTable
{
public:
    MountTable() = delete;

    /** Every well-formed entry of /proc/self/mountinfo (under the system root), in the kernel's order;
        malformed lines are skipped. Any thread. */
    static std::vector<MountEntry> read();

    /** One line of the table, with its octal escapes decoded; nothing when it is malformed. Any thread. */
    static std::optional<MountEntry> parseLine (const juce::String& line);

    /** A field with the kernel's escapes ("\040" for a blank) turned back into its characters. Any
        thread. */
    static juce::String decodeEscapes (const juce::String& field);
};

} // namespace machine

#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

namespace machine
{

/** Starts the machine services. With `retrieveIdentity` a thread computes the machine identity once;
    without, the identity is fixed to 0 and never computed. A second call does nothing. Main thread. */
void initialise (bool retrieveIdentity);

/** Waits for an identity computation under way, then ends the local-storage service if one runs.
    Main thread, at shut-down. */
void shutdown();

/** The machine's identity text: the application-specific machine id, "-" and the primary network
    interface's hardware address; built once. Without a machine id it is "-" alone. Any thread. */
juce::String computerIdText();

/** The identity text built from its two parts, as `computerIdText` does. Any thread. */
juce::String composeComputerIdText (const juce::String& serial,
                                    const std::optional<std::array<uint8_t, 6>>& address);

/** The 64-bit number of the identity text, computed once and cached; `reset` fixes it to 0 for the rest
    of the run. −1 when the text hashes to 0, in which case the next call tries again. Any thread. */
int64_t getComputerId (bool reset);

/** A text's 64-bit hash: value × 101 + code point over the text, wrapping. Any thread. */
int64_t textHash (const juce::String& text) noexcept;

/** The installed memory in bytes, a whole number of mebibytes; 0 when the system does not say. Any
    thread. */
uint64_t getPhysicalMemorySize();

/** The installed memory minus the memory still available to programs; 0 when unknown. Any thread. */
uint64_t getReservedMemorySize();

/** The address space, treated as unlimited: the largest 64-bit value. Any thread. */
uint64_t getVirtualMemorySize() noexcept;

/** True when this process may read the path (an access check; nothing is opened). Any thread. */
bool isReadable (const juce::String& path);

/** True when this process may read the file or folder. Any thread. */
bool isReadable (const juce::File& file);

/** How many identity threads `initialise` has made in this run (since the last `forgetIdentity`). Any
    thread. */
int getNumIdentityRetrieversCreated() noexcept;

/** Forgets the identity text, its number and the count of identity threads, so that the next query reads
    the system again (a test's own system root, say). With no identity thread running. */
void forgetIdentity();

} // namespace machine

#pragma once

#include "control/AppendOnlyArray.h"
#include "control/CatalogueHashIndex.h"
#include "control/CatalogueIndex.h"
#include "control/ControlEntry.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace control
{

/** The searchable table of control descriptions: every controllable object keeps its own controls in one,
    and the control centre keeps the program-wide list. Entries are only ever appended and never change or
    move once added, and are found by address, name, value kind, owner or group.

    Lookups run on any thread (the message thread, the MIDI and OSC threads, the audio thread when a state
    is posted) while entries are added: they take no lock, never wait and never see an entry half added.
    Additions are serialised by a lock that only writers take. The address and name indexes are kept
    sorted at every addition; the kind, owner and group indexes are merged in batches by the short-lived
    thread "OldControlRegistry: catalog", 500 ms after the last of a burst of additions, and lookups in them
    also see the entries not merged yet. */
class OldControlRegistry : private juce::Thread, private juce::Timer
{
public:
    /** An empty catalogue; the thread is not running and the timer is stopped. Any thread. */
    OldControlRegistry();

    /** Stops the timer, waits for a running merge and releases the entries with their adapters. No
        lookup or addition may be running. The owner's thread. */
    ~OldControlRegistry() override;

    /** Appends a copy of the entry and (re)starts the 500 ms merge timer. Any thread; additions are
        serialised. */
    void add (const ControlEntry& entry);

    /** The number of entries. Any thread, non-blocking. */
    int getNumEntries() const noexcept { return entries.size(); }

    /** The entry with the number, from 0 to getNumEntries() - 1; the reference stays valid for the
        catalogue's lifetime. Any thread, non-blocking. */
    const ControlEntry& getEntry (int index) const noexcept { return entries[index]; }

    /** The newest entry with exactly the address, or null; the pointer stays valid for the catalogue's
        lifetime. Any thread, non-blocking, no allocation (the audio thread may call it). */
    const ControlEntry* findByAddress (const ControlAddress& address) const noexcept;

    // Each find returns the number of matching entries; when there are matches, out is cleared and
    // receives copies of them in the index's order (equal names in insertion order; equal kinds, owners
    // and groups in the order they were merged, entries not merged yet last), and when there are none,
    // out is left as it was. Any thread, non-blocking; they allocate.

    /** The entries with the name. */
    int32_t findByName (const juce::String& name, std::vector<ControlEntry>& out) const;

    /** The entries of the value kind. */
    int32_t findByKind (int32_t kind, std::vector<ControlEntry>& out) const;

    /** The entries of the owner. */
    int32_t findByOwner (const juce::String& owner, std::vector<ControlEntry>& out) const;

    /** The entries of the group. */
    int32_t findByGroup (const juce::String& group, std::vector<ControlEntry>& out) const;

    /** Copies the n-th entry of the owner (from 0, in the order of findByOwner) into out; false, out
        unchanged, when the owner has n entries or fewer. Any thread, non-blocking. */
    bool getByOwner (const juce::String& owner, int n, ControlEntry& out) const;

    /** The first entry of the owner. */
    bool getByOwner (const juce::String& owner, ControlEntry& out) const
    {
        return getByOwner (owner, 0, out);
    }

    /** Merges the entries added since the last merge into the kind, owner and group indexes; returns how
        many it merged. The catalogue thread calls it; lookups do not need it. Any thread; serialised with
        additions. */
    int32_t mergePending();

    /** How many merges found entries to merge. Any thread. */
    int getMergeCount() const noexcept { return mergeCount.load (std::memory_order_relaxed); }

    /** The address as a compact key with exactly the order and equality of ControlAddress: the space, then
        the channels that the space compares, packed in their order. Any thread. */
    struct AddressKey
    {
        int32_t space;
        uint64_t channels;

        bool operator<(const AddressKey& other) const noexcept
        {
            return space != other.space ? space < other.space : channels < other.channels;
        }
    };

    /** Mixes an address key into a 64-bit hash. Any thread. */
    struct AddressKeyHash
    {
        uint64_t operator() (const AddressKey& key) const noexcept;
    };

    /** The key of an address. Any thread. */
    static AddressKey keyOf (const ControlAddress& address) noexcept;

private:
    AppendOnlyArray<ControlEntry> entries;
    CatalogueHashIndex<AddressKey, AddressKeyHash> addressIndex;
    CatalogueIndex<juce::String> nameIndex;
    CatalogueIndex<int32_t> kindIndex;
    CatalogueIndex<juce::String> ownerIndex;
    CatalogueIndex<juce::String> groupIndex;

    // Entries below this number are in the three merged indexes; the rest are searched one by one.
    std::atomic<int32_t> mergedCount{0};
    std::atomic<int> mergeCount{0};
    juce::CriticalSection writeLock;

    void run() override;
    void timerCallback() override;

    template <typename Key, typename KeyOf>
    void findMerged (const CatalogueIndex<Key>& index, const Key& key, KeyOf keyOf,
                     std::vector<const ControlEntry*>& found) const;

    static int32_t copyFound (const std::vector<const ControlEntry*>& found, std::vector<ControlEntry>& out);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldControlRegistry)
};

} // namespace control

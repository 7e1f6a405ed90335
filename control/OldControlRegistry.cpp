/*
 * Appends control entries under a lock and finds them again without one. An addition stores the
 * entry, files it in the address and name indexes, publishes the new count and starts a countdown;
 * when that runs out, the timer callback starts the thread, which makes one merge pass to file the
 * pending entries by owner, kind and group. Lookups collect pointers to matching entries, and
 * copies are made from those at the end. The merge mark links both sides: lookups use the three
 * batch indexes below it and scan the entries themselves from it upwards.
 */
#include "control/OldControlRegistry.h"

namespace control
{

namespace
{
    // Additions at 0, 200 and 400 ms lead to one merge at about 900 ms, since each addition
    // restarts the countdown.
    constexpr int catalogueMergeDelayMs = 500;
} // namespace

OldControlRegistry::AddressKey OldControlRegistry::keyOf (const ControlAddress& address) noexcept
{
    using Spaces = ControlAddress::Spaces;
    auto space = address.getSpace();
    uint64_t channels = 0;

    switch (space)
    {
    case Spaces::application:
        channels = address.getCommandId();
        break;
    case Spaces::command:
        // Category 2 with command 5 packs to 0x205, so keys order by category first and by command
        // second.
        channels = ((uint64_t)address.getCategory() << 8) | address.getCommand();
        break;
    case Spaces::modifier:
        channels = address.getModifier();
        break;
    case Spaces::reg:
        channels = address.getRegister();
        break;
    case Spaces::control:
        // Family 1, device 2, group 3 and id 4 give 0x102030004. The casts to 64 bits come before
        // the shifts, because shifting a 32-bit value by 32 is undefined.
        channels = ((uint64_t)address.getFamily() << 32) | ((uint64_t)address.getDevice() << 24) |
                   ((uint64_t)address.getGroup() << 16) | address.getControlId();
        break;
    default:
        // Invalid, and space numbers of corrupt records, which compare as Invalid: all equal.
        break;
    }
    return {space, channels};
}

// The space goes into the top byte, so register 5 and modifier 5 start from different values. Each
// later step can be undone, so different starting values never end in the same 64-bit hash.
uint64_t OldControlRegistry::AddressKeyHash::operator() (const AddressKey& key) const noexcept
{
    // splitmix64's finaliser over both parts.
    auto x = key.channels ^ ((uint64_t)(uint32_t)key.space << 56);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

OldControlRegistry::OldControlRegistry() : juce::Thread ("OldControlRegistry: catalog") {}

OldControlRegistry::~OldControlRegistry()
{
    // The timer goes first: a later callback could start the thread again after it had been waited
    // for. The wait has no limit because a merge uses the indexes, which are destroyed next.
    stopTimer();
    stopThread (-1);
}

void OldControlRegistry::add (const ControlEntry& entry)
{
    {
        const juce::ScopedLock writing (writeLock);
        // Indexed before it is counted: a reader that sees the new count also finds the entry by address
        // and by name.
        auto number = entries.place (entry);
        addressIndex.insert (keyOf (entry.info.address), number);
        nameIndex.insertLast (entry.info.name, number);
        entries.publish();
    }

    // Restarting a running timer restarts its countdown: one merge per burst of additions.
    startTimer (catalogueMergeDelayMs);
}

const ControlEntry* OldControlRegistry::findByAddress (const ControlAddress& address) const noexcept
{
    auto number = addressIndex.findNewest (keyOf (address));
    return number >= 0 ? &entries[number] : nullptr;
}

int32_t OldControlRegistry::copyFound (const std::vector<const ControlEntry*>& found,
                                       std::vector<ControlEntry>& out)
{
    // Returning before the clear is what leaves the caller's vector untouched when nothing
    // matched.
    if (found.empty())
        return 0;

    out.clear();
    out.reserve (found.size());
    for (auto* entry : found)
        out.push_back (*entry);
    return (int32_t)found.size();
}

int32_t OldControlRegistry::findByName (const juce::String& name, std::vector<ControlEntry>& out) const
{
    std::vector<const ControlEntry*> found;
    nameIndex.forEachEqual (name, [&] (int32_t number) { found.push_back (&entries[number]); });
    return copyFound (found, out);
}

template <typename Key, typename KeyOf>
void OldControlRegistry::findMerged (const CatalogueIndex<Key>& index, const Key& key, KeyOf keyOf,
                                     std::vector<const ControlEntry*>& found) const
{
    // Read the merge mark before the count: every entry below the mark is in the index, and records of
    // entries from the mark up, which a running merge may be adding, are taken from the entries instead.
    auto merged = mergedCount.load (std::memory_order_acquire);
    auto total = entries.size();

    index.forEachEqual (key,
                        [&] (int32_t number)
                        {
                            // With the mark at 10 and a merge busy filing 10 to 12, entry 11 may
                            // already turn up here, and the scan below finds it as well; dropping
                            // it here keeps it from being listed twice.
                            if (number < merged)
                                found.push_back (&entries[number]);
                        });

    for (auto number = merged; number < total; ++number)
        if (keyOf (entries[number]) == key)
            found.push_back (&entries[number]);
}

int32_t OldControlRegistry::findByKind (int32_t kind, std::vector<ControlEntry>& out) const
{
    std::vector<const ControlEntry*> found;
    findMerged (
        kindIndex, kind, [] (const ControlEntry& e) { return e.info.kind; }, found);
    return copyFound (found, out);
}

int32_t OldControlRegistry::findByOwner (const juce::String& owner, std::vector<ControlEntry>& out) const
{
    std::vector<const ControlEntry*> found;
    findMerged (
        ownerIndex, owner, [] (const ControlEntry& e) -> const juce::String& { return e.info.owner; }, found);
    return copyFound (found, out);
}

int32_t OldControlRegistry::findByGroup (const juce::String& group, std::vector<ControlEntry>& out) const
{
    std::vector<const ControlEntry*> found;
    findMerged (
        groupIndex, group, [] (const ControlEntry& e) -> const juce::String& { return e.info.group; }, found);
    return copyFound (found, out);
}

bool OldControlRegistry::getByOwner (const juce::String& owner, int n, ControlEntry& out) const
{
    std::vector<const ControlEntry*> found;
    findMerged (
        ownerIndex, owner, [] (const ControlEntry& e) -> const juce::String& { return e.info.owner; }, found);
    // An owner with two entries accepts n of 0 and 1 and refuses 2. Up to here only pointers were
    // collected, so just the chosen entry is copied.
    if (n < 0 || (size_t)n >= found.size())
        return false;

    out = *found[(size_t)n];
    return true;
}

int32_t OldControlRegistry::mergePending()
{
    const juce::ScopedLock writing (writeLock);
    // Relaxed is enough, as the mark is only written under the lock held here.
    auto from = mergedCount.load (std::memory_order_relaxed);
    auto to = entries.size();

    for (auto number = from; number < to; ++number)
    {
        auto& info = entries[number].info;
        ownerIndex.insertLast (info.owner, number);
        kindIndex.insertLast (info.kind, number);
        groupIndex.insertLast (info.group, number);
    }

    // Stored after all insertions, with release order to pair with the acquire load in findMerged:
    // a reader that sees the new mark also sees the index records below it.
    mergedCount.store (to, std::memory_order_release);
    if (to > from)
        mergeCount.fetch_add (1, std::memory_order_relaxed);
    return to - from;
}

void OldControlRegistry::run()
{
    // One pass, then the thread ends. An addition that waits for the lock meanwhile starts a
    // countdown of its own afterwards.
    mergePending();
}

void OldControlRegistry::timerCallback()
{
    // JUCE timers repeat until stopped, and one countdown should start one merge.
    stopTimer();

    // A merge still finishing from an earlier start: try again later rather than leave entries unmerged.
    if (isThreadRunning())
        startTimer (catalogueMergeDelayMs);
    else
        startThread();
}

} // namespace control

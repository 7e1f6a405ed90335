/*
 * Keeps the process-wide list of virtual MIDI outputs and sends buffers to them by name. One mutex
 * guards the list, which holds plain pointers and owns none of the outputs. Names are asked for at
 * each look-up rather than stored, so getName runs with the lock held.
 */
#include "mididevices/VirtualMidiOut.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace midi
{

namespace
{
    // The list is read by the output mappings' threads while ports come and go on others: a small lock keeps
    // each look-up whole.
    std::mutex virtualOutsLock;

    // Created on first use, so an output registered during static initialisation finds a list. The
    // functions below take the lock before they call this.
    std::vector<VirtualMidiOut*>& virtualOuts()
    {
        static std::vector<VirtualMidiOut*> list;
        return list;
    }
} // namespace

void registerVirtualMidiOut (VirtualMidiOut* out)
{
    if (out == nullptr)
        return;

    const std::lock_guard held (virtualOutsLock);
    auto& list = virtualOuts();

    // Listing an output once keeps a repeated registration harmless to the order; the first place
    // counts when names are equal.
    if (std::find (list.begin(), list.end(), out) == list.end())
        list.push_back (out);
}

void unregisterVirtualMidiOut (VirtualMidiOut* out)
{
    if (out == nullptr)
        return;

    const std::lock_guard held (virtualOutsLock);
    std::erase (virtualOuts(), out);
}

VirtualMidiOut* findVirtualMidiOut (const juce::String& name)
{
    const std::lock_guard held (virtualOutsLock);

    for (auto* out : virtualOuts())
        if (out->getName() == name)
            return out;

    return nullptr;
}

bool sendToVirtualMidiOut (const juce::String& name, const juce::MidiBuffer& buffer)
{
    const std::lock_guard held (virtualOutsLock);

    for (auto* out : virtualOuts())
        if (out->getName() == name)
        {
            // The mutex is not recursive, and it is still held here.
            out->send (buffer);
            return true;
        }

    return false;
}

bool isVirtualMidiOutRegistered (const VirtualMidiOut* out)
{
    const std::lock_guard held (virtualOutsLock);
    const auto& list = virtualOuts();
    // Compares addresses without following the pointer, so the output itself need not exist any
    // more.
    return std::find (list.begin(), list.end(), out) != list.end();
}

} // namespace midi

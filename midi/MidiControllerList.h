#pragma once

#include "mapping/controllers/ControllerList.h"

#include <vector>

namespace midi
{

/** The MIDI controllers: the built-in documents the program delivers and the custom documents of the MIDI
    controller folder, one list in the process. Message thread. */
class MidiControllerList : public control::ControllerList
{
public:
    /** One built-in document to list. */
    struct Record
    {
        const char* data;
        int size;
        bool hidden;
    };

    /** The controller whose "MacDevice" names the device: exactly (both trimmed), else after dropping an
        instance number in parentheses from both (MidiInputs::getBaseName); null when none. */
    virtual core::Ref<control::Controller> findForDevice (const juce::String& deviceName) const;

    /** Makes the process's list from the records, in order, then, when asked, the MIDI folder's documents.
        Message thread, at start-up. */
    static MidiControllerList& createInstance (const std::vector<Record>& records, bool scanFolder);

    /** The process's list, or null. Message thread. */
    static MidiControllerList* getInstance() noexcept { return instance; }

    /** Deletes the process's list. Message thread, at shut-down. */
    static void deleteInstance();

private:
    static inline MidiControllerList* instance = nullptr;
};

} // namespace midi

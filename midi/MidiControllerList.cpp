/*
 * Keeps the process's single list of MIDI controllers and finds the one that belongs to an input
 * device, by exact name first and by base name second.
 */
#include "midi/MidiControllerList.h"

#include "control/ControllerKind.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mididevices/MidiInputs.h"

namespace midi
{

core::Ref<control::Controller> MidiControllerList::findForDevice (const juce::String& deviceName) const
{
    const auto count = getNumControllers (true);
    juce::StringArray devices;

    for (int i = 0; i < count; ++i)
    {
        const auto controller = getController (i);
        devices.add (
            controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::macDevice));

        // An exact match returns at once; without one, the loop ends with devices holding a name
        // for each index, which the second pass relies on.
        if (devices[i].trim() == deviceName.trim())
            return controller;
    }

    const auto base = MidiInputs::getBaseName (deviceName).trim();

    // Runs only after the exact pass has failed for the whole list, so "Pad (2)" prefers its own
    // entry to an earlier "Pad (1)".
    for (int i = 0; i < count; ++i)
        if (MidiInputs::getBaseName (devices[i]).trim() == base)
            return getController (i);

    return nullptr;
}

MidiControllerList& MidiControllerList::createInstance (const std::vector<Record>& records, bool scanFolder)
{
    // A second call replaces the list, and references to the former one end here.
    deleteInstance();
    instance = new MidiControllerList();
    auto& factory = control::ControllerFactory::getInstance();

    for (const auto& record : records)
        instance->add (factory.createBuiltinController (record.data, record.size), record.hidden, true,
                       false);

    if (scanFolder)
        factory.loadCustomControllers (control::midiController, *instance);

    return *instance;
}

void MidiControllerList::deleteInstance()
{
    // The pointer is cleared before the list is destroyed, and deleting null does nothing, so
    // repeated calls do no harm.
    delete std::exchange (instance, nullptr);
}

} // namespace midi

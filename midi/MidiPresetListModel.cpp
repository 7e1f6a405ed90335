/*
 * Narrows the registry's presets to those that suit the mapping being edited, and keeps the
 * selected preset's parameters in step with it. Taking a mapping first works out whether automatic
 * MIDI output is possible; the filters then compare its first command, and for single events its
 * first event, with each preset. The resulting ids replace the list, after which a preset can be
 * selected and loaded.
 */
#include "midi/MidiPresetListModel.h"

#include "control/ControlInfo.h"
#include "control/ControlValue.h"

namespace midi
{

mapping::MappingPreset* MidiPresetListAdaptor::getPreset (int32_t id)
{
    // The step through uint32_t prevents sign extension: -1 becomes 0xFFFFFFFF, not sixty-four one
    // bits.
    return presets.findById (lube::Id (static_cast<uint64_t> (static_cast<uint32_t> (id))));
}

MidiPresetListModel::MidiPresetListModel (const control::ControlCenter& controlCentre,
                                          const control::EventMapping& editedMapping,
                                          const MidiPresetRegistry& presets)
    : PresetListModel (new MidiPresetListAdaptor (presets)), centre (controlCentre), registry (presets)
{
    takeMapping (editedMapping);
}

void MidiPresetListModel::takeMapping (const control::EventMapping& newMapping)
{
    mapping = newMapping;
    control::ControlInfo info;
    // The order of the tests matters: the first command is fetched only if there is one, and info
    // is read only once the centre has filled it.
    autoMidiOutAvailable = mapping.getCommandCount() > 0 &&
                           centre.getControlInfo (mapping.getFirstCommand().getAddress(), info) &&
                           info.isOutput();
}

int MidiPresetListModel::actionKindForValueKind (int32_t valueKind) noexcept
{
    using Kind = control::ControlValue::Kind;
    switch (valueKind)
    {
    case Kind::trigger:
        return 0;
    case Kind::integer:
        return 1;
    case Kind::logic:
        return 2;
    case Kind::normal:
        return 3;
    case Kind::polar:
        return 4;
    case Kind::modifier:
        return 5;
    default:
        // Matches no preset: filterForEvent treats a negative kind as nothing to list.
        return -1;
    }
}

bool MidiPresetListModel::inputKindMatches (int inputKind, const juce::MidiMessage& message) noexcept
{
    switch (inputKind)
    {
    case 0:
        return message.isProgramChange();
    case 1:
        return message.isNoteOnOrOff();
    case 2:
        return message.isController() || message.isPitchWheel();
    default:
        return false;
    }
}

void MidiPresetListModel::filterForEvent (const MidiEvent& firstEvent)
{
    std::vector<lube::Id> listed;
    const int actionKind =
        mapping.getCommandCount() > 0
            ? actionKindForValueKind (centre.getControlValueKind (mapping.getFirstCommand().getAddress()))
            : -1;

    if (actionKind >= 0)
        for (int i = 0; i < registry.getCount(); ++i)
        {
            auto* preset = registry.getAt (i);
            if (preset->isEventSequence() || preset->getActionKind() != actionKind ||
                !inputKindMatches (preset->getInputKind(), firstEvent.getMessage()))
                continue;

            preset->setAutoMidiOut (autoMidiOutAvailable, autoMidiOutDefault);
            listed.push_back (preset->getId());
        }

    // Also reached without a usable command, in which case the empty result clears the list.
    // filterForSequence differs: with no command or no control name it returns early and the list
    // stays as it was.
    setPresetIds (listed);
}

void MidiPresetListModel::filterForSequence()
{
    if (mapping.getCommandCount() == 0)
        return;

    const auto name = centre.getControlName (mapping.getFirstCommand().getAddress());
    if (name.isEmpty())
        return;

    std::vector<lube::Id> listed;
    for (int i = 0; i < registry.getCount(); ++i)
    {
        auto* preset = registry.getAt (i);
        if (preset->isEventSequence() && preset->acceptsControlType (name))
            listed.push_back (preset->getId());
    }
    setPresetIds (listed);
}

void MidiPresetListModel::setMapping (const control::EventMapping& newMapping,
                                      const mapping::PresetParameters& parameters)
{
    takeMapping (newMapping);
    // Must be set before filtering, since filterForEvent hands this default to the presets it
    // lists.
    autoMidiOutDefault = mapping.hasOutputMapping();

    if (const auto* first = dynamic_cast<const MidiEvent*> (mapping.getFirstEvent()))
        filterForEvent (*first);
    else
        setPresetIds ({});

    // Looked up after filtering, because the row depends on the new list.
    const int row = indexOfPreset (parameters.getPresetId());
    // Selected twice on purpose: the first call makes the preset current so that its parameters
    // can be loaded, and the second forces the notification once they are in place, so listeners
    // do not have to work with the old values.
    selectPresetAt (row, false);
    if (auto* current = getSelectedPreset())
        current->loadParameters (parameters);
    selectPresetAt (row, true);
}

void MidiPresetListModel::selectPreset (const mapping::PresetParameters& parameters, bool forceNotification)
{
    // Mapping and list stay untouched here; the parameters go to whichever preset is selected
    // afterwards, and are ignored if there is none.
    selectPresetAt (indexOfPreset (parameters.getPresetId()), forceNotification);
    if (auto* current = getSelectedPreset())
        current->loadParameters (parameters);
}

} // namespace midi

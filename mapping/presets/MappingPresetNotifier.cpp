#include "mapping/presets/MappingPresetNotifier.h"

#include "foundation/core/NullaryNotification.h"

namespace mapping
{

// The listeners receive the preset as const; the list's owner type is the plain preset.
void MappingPresetNotifier::notifyPresetChanged (const MappingPreset* preset)
{
    notify (const_cast<MappingPreset*> (preset),
            core::NullaryNotification<MappingPreset, MappingPresetListener,
                                      &MappingPresetListener::presetChanged>());
}

void MappingPresetNotifier::notifyPresetOptionChanged (const MappingPreset* preset)
{
    notify (const_cast<MappingPreset*> (preset),
            core::NullaryNotification<MappingPreset, MappingPresetListener,
                                      &MappingPresetListener::presetOptionChanged>());
}

} // namespace mapping

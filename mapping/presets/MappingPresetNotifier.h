#pragma once

#include "mapping/presets/MappingPreset.h"

#include "foundation/core/Notifier.h"

namespace mapping
{

/** The listener list of preset selections and option changes. Deliveries are synchronous on the calling
    thread, in list order, with the notifier's rules for listeners that come or go during one. No lock. */
class MappingPresetNotifier : public core::Notifier<MappingPreset, MappingPresetListener>
{
public:
    /** Tells every listener that the preset (null: none) is selected. The calling thread. */
    void notifyPresetChanged (const MappingPreset* preset);

    /** Tells every listener that an option of the preset changed. The calling thread. */
    void notifyPresetOptionChanged (const MappingPreset* preset);
};

} // namespace mapping

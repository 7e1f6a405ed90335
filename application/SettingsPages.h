#pragma once

#include "settings/ProductFeatures.h"

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_program
{

/** The MIDI settings kind that has no "Midi" page. */
constexpr int kMidiSettingsKindWithoutPage = 3;

/** Declares the engine's settings in the manager, then adds the pages in the order the preferences show
    them: "General", "Audio" (not in the plug-in), "Autopilot" and the record-and-video "Recording" with the
    "Selkirt" feature (else the plain "Recording"), "Keyboard", "Midi" (unless the kind has no page) and
    "Video" with the "Selkirt" feature; last the sharing services declare theirs. The manager owns the
    groups. The program's page-registration hook calls it once at start-up; message thread. */
void registerSettingsPages (settings::SettingsManager& manager, int midiSettingsKind = 0,
                            const ProductFeatures& features = getProductFeatures(),
                            const juce::File& userDataFolder = {});

} // namespace torvane_program

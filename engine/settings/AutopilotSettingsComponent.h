#pragma once

#include "settings/ProductFeatures.h"
#include "settings/SettingsGroup.h"
#include "settings/SettingsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

class Autopilot;

/** The Autopilot page: the pattern, the advance speed and the number of pads the autopilot plays, each
    bound to its engine setting. Message thread. */
class AutopilotSettingsComponent : public juce::Component
{
public:
    /** Builds the three lists on the manager's live values; the pattern names and speeds are copied from
        the autopilot (none without one). */
    AutopilotSettingsComponent (settings::SettingsManager& manager, const Autopilot* autopilot,
                                const ProductFeatures& features = getProductFeatures());
    ~AutopilotSettingsComponent() override;

    /** One entry per advance speed: its whole beats and " beats". */
    static juce::StringArray getAdvanceSpeedNames();

    /** "1" to "8" in this product, "1" to "10" without the "Selkirt" feature. */
    static juce::StringArray getMaxPlayingPadNames (const ProductFeatures& features);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<settings::SettingsLabel> patternLabel, speedLabel, padsLabel;
    std::unique_ptr<juce::Component> patternList, speedList, padsList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutopilotSettingsComponent)
};

/** The "Autopilot" group: its page shows the session's autopilot's choices. Message thread. */
class AutopilotSettings : public settings::SettingsGroup
{
public:
    explicit AutopilotSettings (settings::SettingsManager& manager);
    std::unique_ptr<juce::Component> createComponent() override;

private:
    settings::SettingsManager& manager;
};

} // namespace torvane_engine

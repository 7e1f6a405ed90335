#pragma once

#include "settings/BoolPropertyEditor.h"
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

/** The General page: exclusive play, one-shot retrigger, tooltips, the Link button (the host sync in the
    plug-in), the clock's beat count, the metronome sound and focus on play, each bound to its engine
    setting and written as soon as the user changes it. Message thread. */
class GeneralSettingsComponent : public juce::Component
{
public:
    /** Builds the rows on the manager's live values (the manager outlives the page). */
    explicit GeneralSettingsComponent (settings::SettingsManager& manager,
                                       const ProductFeatures& features = getProductFeatures());
    ~GeneralSettingsComponent() override;

    /** The choices of each list, index 0 first. */
    static juce::StringArray getExclusiveModeNames (const ProductFeatures& features);
    static juce::StringArray getMasterClockBeatNames() { return {"4", "16"}; }
    static juce::StringArray getAdsrSnapNames();
    static juce::StringArray getDrumRecordingModeNames() { return {"MIDI", "Audio"}; }
    static juce::StringArray getMetronomeSoundNames() { return {"Beep", "Ping Hi", "Rim Shot", "Zen Wood"}; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Row
    {
        std::unique_ptr<settings::SettingsLabel> label;
        std::unique_ptr<juce::Component> editor;
        bool isList = false;
    };

    Row makeList (settings::SettingsManager& manager, int id, const juce::String& title,
                  const juce::StringArray& choices);
    Row makeBox (settings::SettingsManager& manager, int id, const juce::String& name, const juce::String& text);
    void place (Row& row, int y);

    settings::BoolPropertyEditor boxEditor{"", false, false};
    Row exclusivePlay, oneShotRetrigger, showTooltips, sync, masterClockBeats, adsrSnap, drumRecording,
        metronomeSound, focusPadOnPlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralSettingsComponent)
};

/** The "General" group: its page is a GeneralSettingsComponent. Message thread. */
class GeneralSettings : public settings::SettingsGroup
{
public:
    explicit GeneralSettings (settings::SettingsManager& manager);
    std::unique_ptr<juce::Component> createComponent() override;

private:
    settings::SettingsManager& manager;
};

} // namespace torvane_engine

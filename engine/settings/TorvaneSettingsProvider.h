#pragma once

#include "settings/ProductFeatures.h"
#include "settings/SettingsProvider.h"

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** The engine's block of 52 settings, 0xff020000 to 0xff020033: their keys (the names they are kept under
    in the settings file), defaults, editors, pages and row heights. Short-lived: made, handed to the
    settings manager's addProvider at start-up, and dropped. Message thread. */
class TorvaneSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int kBase = static_cast<int> (0xff020000u);
    static constexpr int kCount = 52;

    /** The ids the engine reads, by their offsets. */
    static constexpr int kLanguageId = kBase + 0x00;
    static constexpr int kMasterVolumeId = kBase + 0x01;
    static constexpr int kLastInstalledPackVersionId = kBase + 0x04;
    static constexpr int kSoundcardConfigurationId = kBase + 0x05;
    static constexpr int kKeyboardControllerMappingId = kBase + 0x06;
    static constexpr int kFirstMidiControllerMappingId = kBase + 0x07;
    static constexpr int kShowTooltipsId = kBase + 0x0f;
    static constexpr int kExclusiveColumnModeId = kBase + 0x14;
    static constexpr int kOneShotRetriggerModeId = kBase + 0x15;
    static constexpr int kMasterClockNumBeatsId = kBase + 0x17;
    static constexpr int kRecBasePathId = kBase + 0x18;
    static constexpr int kDrumPadRecordingModeId = kBase + 0x1e;
    static constexpr int kSyncWithHostId = kBase + 0x29;
    static constexpr int kAdsrEditSnapId = kBase + 0x2a;
    static constexpr int kAutopilotPatternId = kBase + 0x2b;
    static constexpr int kAutopilotAdvanceSpeedId = kBase + 0x2c;
    static constexpr int kAutopilotMaxPlayingPadsId = kBase + 0x2d;
    static constexpr int kReactToAudioInputId = kBase + 0x2e;
    static constexpr int kDisplayLinkButtonId = kBase + 0x2f;
    static constexpr int kMetronomeSoundId = kBase + 0x30;
    static constexpr int kFocusPadOnPlayId = kBase + 0x31;
    static constexpr int kLastStandaloneBinaryId = kBase + 0x32;

    /** The product's features and the user-data folder (whose "Recordings" child is the default of
        "recBasePath"). */
    explicit TorvaneSettingsProvider (const ProductFeatures& features = getProductFeatures(),
                                      const juce::File& userDataFolder = {});

    /** The choices of "Video output ratio mode" and "Generator resolution", built once per run. */
    static const juce::StringArray& getRatioModeNames();
    static const juce::StringArray& getGeneratorResolutionNames();

    int getNumSettings() const override { return kCount; }

    /** base + 0 to base + 51, ascending. */
    void getSettingIds (juce::Array<int>& ids) const override;

    /** Clears the not-persistent flag, then fills the record of an id of the block; nothing more for an id
        outside it. */
    void declareSetting (int id, settings::Setting& setting) const override;

private:
    ProductFeatures features;
    juce::File dataFolder;
};

} // namespace torvane_engine

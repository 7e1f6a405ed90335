#pragma once

#include "settings/ProductFeatures.h"

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine_video
{

/** The settings the engine's video object follows and writes: ids, keys and defaults. Message thread. */
class VideoSettings
{
public:
    static constexpr int kRecBasePath = static_cast<int> (0xff020018u);
    static constexpr int kRecAudioFormatIsEnabledToUser = static_cast<int> (0xff020019u);
    static constexpr int kRecAudioFormatIsForcedTo = static_cast<int> (0xff02001au);
    static constexpr int kRecAudioFormat = static_cast<int> (0xff02001bu);
    static constexpr int kRecQuality = static_cast<int> (0xff02001cu);
    static constexpr int kRecAutoStart = static_cast<int> (0xff02001du);
    static constexpr int kVideoOutputRatioMode = static_cast<int> (0xff02001fu);
    static constexpr int kRecordVideoOutput = static_cast<int> (0xff020020u);
    static constexpr int kGeneratorResolution = static_cast<int> (0xff020021u);
    static constexpr int kVideoOutputIsFullscreen = static_cast<int> (0xff020022u);
    static constexpr int kScreenSharingOutput = static_cast<int> (0xff020023u);
    static constexpr int kVideoPerspective = static_cast<int> (0xff020024u);
    static constexpr int kVideoOutputHue = static_cast<int> (0xff020025u);
    static constexpr int kVideoOutputContrast = static_cast<int> (0xff020026u);
    static constexpr int kVideoOutputBrightness = static_cast<int> (0xff020027u);
    static constexpr int kVideoOutputSaturation = static_cast<int> (0xff020028u);

    /** The corners of the whole output, corner 0 first. */
    static constexpr const char* kDefaultPerspective = "0,0;1,0;1,1;0,1";

    /** The step of the picture controls' sliders: 0.0001 in single precision, as the pages always kept it. */
    static constexpr float kPictureControlStep = 0.0001f;

    /** The generator resolutions, lowest first. */
    static juce::StringArray getGeneratorResolutionNames();

    /** The ratio modes, in their order. */
    static juce::StringArray getRatioModeNames();

    /** Declares the engine's settings block (these settings with it) through the engine's provider, unless
        declared already: the recordings folder is "Recordings" in the data folder; the ratio mode and
        generator resolution are lists on the "Video" group's "General" page, the sharing output a check
        box there with the feature "VideoScreenSharing", the perspective and the four picture controls
        rows of "Picture control" with the feature "Selkirt"; the rest, and those without their feature,
        stay internal. Message thread, at start-up. */
    static void declare (settings::SettingsManager& manager, const juce::File& dataFolder,
                         const ProductFeatures& features = getProductFeatures());
};

} // namespace torvane_engine_video

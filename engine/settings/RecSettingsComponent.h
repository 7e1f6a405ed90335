#pragma once

#include "audio/QualityPropertySlider.h"
#include "audio/RecorderListener.h"
#include "settings/BoolPropertyEditor.h"
#include "settings/FilePropertyEditor.h"
#include "settings/IntPropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/LocalisationListener.h"
#include "settings/SettingsLabel.h"
#include "settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace brio
{
class Recorder;
} // namespace brio

namespace settings
{
class PropertyValue;
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

/** The page for audio recording: the folder where recordings go, the audio file format and its quality.
    It hands the chosen format to the audio recorder, fits the quality slider to the format, greys its rows
    out while a recording runs and shows a notice while video recording has taken over the audio format.
    Message thread only; recorder notifications from other threads are handed over asynchronously. */
class RecSettingsComponent : public juce::Component,
                             public settings::SettingsListener,
                             public babylon::LocalisationListener,
                             public brio::RecorderListener,
                             public juce::AsyncUpdater
{
public:
    /** The ids of the settings the page reads and writes. */
    static constexpr int kRecBasePathId = static_cast<int> (0xff020018u);
    static constexpr int kRecAudioFormatIsEnabledToUserId = static_cast<int> (0xff020019u);
    static constexpr int kRecAudioFormatIsForcedToId = static_cast<int> (0xff02001au);
    static constexpr int kRecAudioFormatId = static_cast<int> (0xff02001bu);
    static constexpr int kRecQualityId = static_cast<int> (0xff02001cu);
    static constexpr int kRecAutoStartId = static_cast<int> (0xff02001du);

    /** The audio formats offered, in the order of their codes. */
    static juce::StringArray getFormatNames();

    /** Builds the rows on the live values of "recBasePath", "recAudioFormat", "recQuality" and
        "recAutoStart" (owned by the manager, which outlives the page), then joins the manager's and the
        recorder's listeners, taking in every current value once. */
    RecSettingsComponent (settings::SettingsManager& manager, brio::Recorder& recorder,
                          settings::PropertyValue& folderValue, settings::PropertyValue& formatValue,
                          settings::PropertyValue& qualityValue, settings::PropertyValue& autoStartValue);

    /** Leaves the manager's and the recorder's listeners. */
    ~RecSettingsComponent() override;

    /** Rebuilds the folder chooser with the translated "Browse" and retitles the labels. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** Follows the format and the video recording's hold on it. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** Greys the rows out while recording; from another thread through the async update. Any thread. */
    void recorderNotification (brio::RecorderState state) override;

    /** Applies the recorder's current recording flag. */
    void handleAsyncUpdate() override;

    /** The folder, format and quality rows, the notice over the last two. */
    void resized() override;

    /** The folder chooser (made by the file editor). */
    juce::Component& getFolderChooser() noexcept { return *folderChooser; }
    /** The format list (made by the list editor). */
    juce::Component& getFormatList() noexcept { return *formatList; }
    /** The quality slider. */
    brio::QualityPropertySlider& getQualitySlider() noexcept { return *qualitySlider; }
    /** The auto-start check box, made but never shown. */
    juce::Component& getAutoStartBox() noexcept { return *autoStartBox; }
    /** The row labels. */
    settings::SettingsLabel& getFolderLabel() noexcept { return folderLabel; }
    settings::SettingsLabel& getFormatLabel() noexcept { return formatLabel; }
    settings::SettingsLabel& getQualityLabel() noexcept { return qualityLabel; }
    settings::SettingsLabel& getAutoStartLabel() noexcept { return autoStartLabel; }
    /** The notice shown while video recording holds the audio format. */
    juce::Label& getNoticeLabel() noexcept { return noticeLabel; }
    /** The line under the notice that says why the recordings folder cannot be used; hidden while it can. */
    juce::Label& getFolderProblemLabel() noexcept { return folderProblemLabel; }

    /** Why recordings cannot be saved in the folder (made when missing), or "" when they can: it is not a
        full path, it cannot be created, or a file cannot be written in it. Message thread. */
    static juce::String describeFolderProblem (const juce::String& path);

protected:
    /** Places the folder row at y 25, the format row at c and the quality row at c + 38, with the notice
        over the last two; subclasses that add rows lay out through it. */
    void layOutRows (int formatRowY, int qualityRowY);

    /** Enables or disables every row for the recording flag. */
    void applyRecordingState (bool recording);

    /** The recorder's current recording flag. */
    bool isRecorderRecording() const;

    /** The settings manager. */
    settings::SettingsManager& getManager() noexcept { return manager; }

private:
    settings::SettingsManager& manager;
    brio::Recorder& recorder;
    settings::PropertyValue& folderValue;

    std::unique_ptr<settings::FilePropertyEditor> fileEditor;
    settings::ListPropertyEditor formatEditor{getFormatNames()};
    settings::IntPropertyEditor qualityEditor{1, 100, 3, 1.0};
    settings::BoolPropertyEditor autoStartEditor{"", false, false};

    std::unique_ptr<juce::Component> folderChooser;
    std::unique_ptr<juce::Component> formatList;
    std::unique_ptr<brio::QualityPropertySlider> qualitySlider;
    std::unique_ptr<juce::Component> autoStartBox;

    settings::SettingsLabel folderLabel{"recBasePath", {}};
    settings::SettingsLabel formatLabel{"recAudioFormat", {}};
    settings::SettingsLabel qualityLabel{"recQuality", {}};
    settings::SettingsLabel autoStartLabel{"recAutoStart", {}};
    juce::Label noticeLabel{"disabledFeedbackLabel"};
    juce::Label folderProblemLabel{"recBasePathProblemLabel"};

    void followFormat();
    void followFormatHold();
    void followFolder();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecSettingsComponent)
};

} // namespace torvane_engine

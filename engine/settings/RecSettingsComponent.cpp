/*
 * Runs a recording page whose editors work on values passed in by the caller, and keeps it in step
 * with the settings manager and the recorder. Setting changes enter through settingChanged, which
 * picks a follow method by id; recorder notifications enable or disable the rows, by way of an
 * asynchronous update when they arrive off the message thread. The callbacks use the editors
 * without null checks, so the constructor makes these before it registers as a listener.
 */
#include "engine/settings/RecSettingsComponent.h"

#include "audio/Recorder.h"
#include "audio/RecorderThread.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

namespace
{
    std::unique_ptr<settings::FilePropertyEditor> makeFolderEditor()
    {
        // The button text is translated when the editor is made, so a change of language needs a
        // new editor (see localisationChanged).
        return std::make_unique<settings::FilePropertyEditor> (juce::translate ("Browse"), true,
                                                               juce::String());
    }

    juce::String rowTitle (const char* title)
    {
        // The colon is translated on its own, which lets a language supply its own punctuation.
        return juce::translate (title) + juce::translate (":");
    }
} // namespace

juce::StringArray RecSettingsComponent::getFormatNames()
{
    return {"WAV", "AIFF", "OGG", "FLAC"};
}

RecSettingsComponent::RecSettingsComponent (settings::SettingsManager& settingsManager,
                                            brio::Recorder& audioRecorder, settings::PropertyValue& folder,
                                            settings::PropertyValue& format, settings::PropertyValue& quality,
                                            settings::PropertyValue& autoStart)
    : manager (settingsManager), recorder (audioRecorder), folderValue (folder),
      fileEditor (makeFolderEditor())
{
    folderChooser = fileEditor->createComponent (folderValue);
    formatList = formatEditor.createComponent (format);
    // release() ends the unique_ptr's ownership; followFormat later reaches the editor through
    // getWrapped().
    qualitySlider =
        std::make_unique<brio::QualityPropertySlider> (qualityEditor.createComponent (quality).release());
    autoStartBox = autoStartEditor.createComponent (autoStart);

    for (auto* child :
         std::initializer_list<juce::Component*>{folderChooser.get(), formatList.get(), qualitySlider.get(),
                                                 &folderLabel, &formatLabel, &qualityLabel})
        addAndMakeVisible (child);

    noticeLabel.setText (juce::translate ("Audio format settings are disabled due to video recording."),
                         juce::dontSendNotification);
    noticeLabel.setFont (juce::Font (22.0f, juce::Font::bold));
    noticeLabel.setJustificationType (juce::Justification::centred);
    noticeLabel.setColour (juce::Label::textColourId, juce::Colour (21, 21, 21));
    noticeLabel.setColour (juce::Label::backgroundColourId, juce::Colour (237, 237, 237).withAlpha (0.8f));
    // Added hidden; the check below shows it if the format is already withheld from the user.
    addChildComponent (noticeLabel);

    if (!manager.getValue (kRecAudioFormatIsEnabledToUserId).getBool())
        noticeLabel.setVisible (true);

    folderProblemLabel.setJustificationType (juce::Justification::centredLeft);
    folderProblemLabel.setColour (juce::Label::textColourId, juce::Colour (178, 34, 34));
    addChildComponent (folderProblemLabel);

    // Sets the row titles and does the first layout; the argument is not used.
    localisationChanged (nullptr);

    // Comes last, when the children that the callbacks touch all exist.
    manager.addListener (this);
    manager.sendAllSettingsTo (this);
    recorder.addListener (this);
}

RecSettingsComponent::~RecSettingsComponent()
{
    cancelPendingUpdate();
    manager.removeListener (this);
    recorder.removeListener (this);
    removeAllChildren();
}

void RecSettingsComponent::localisationChanged (const babylon::Localisation*)
{
    fileEditor = makeFolderEditor();
    // The new chooser edits the same folderValue, so the path outlives the change of language;
    // bounds and enabled state are copied from the old one.
    auto chooser = fileEditor->createComponent (folderValue);
    chooser->setBounds (folderChooser->getBounds());
    chooser->setEnabled (folderChooser->isEnabled());
    // The old chooser leaves the page before the assignment below deletes it.
    removeChildComponent (folderChooser.get());
    folderChooser = std::move (chooser);
    addAndMakeVisible (*folderChooser);

    folderLabel.setText (rowTitle ("Recording directory"), juce::dontSendNotification);
    formatLabel.setText (rowTitle ("Audio format"), juce::dontSendNotification);
    qualityLabel.setText (rowTitle ("Quality"), juce::dontSendNotification);
    autoStartLabel.setText (rowTitle ("Automatically start recording"), juce::dontSendNotification);

    // Called directly, since a change of text leaves the page's bounds alone and would trigger no
    // layout.
    resized();
    repaint();
}

// Only the id is used; the follow methods read the values back from the manager. Other ids are
// ignored.
void RecSettingsComponent::settingChanged (const settings::SettingsManager*, int id)
{
    if (id == kRecAudioFormatId)
        followFormat();
    else if (id == kRecAudioFormatIsEnabledToUserId)
        followFormatHold();
    else if (id == kRecBasePathId)
        followFolder();
}

// Returns an empty text when a file could be made in the folder, otherwise the message to show.
// Checking has a side effect: a missing folder is created and stays.
juce::String RecSettingsComponent::describeFolderProblem (const juce::String& path)
{
    // Tested first because juce::File expects a full path.
    if (!juce::File::isAbsolutePath (path))
        return juce::translate ("Recordings cannot be saved in this folder: it is not a full path.");

    const juce::File folder (path);

    if (!folder.isDirectory() && !folder.createDirectory())
        return juce::translate ("Recordings cannot be saved in this folder: it cannot be created.");

    // Permissions alone do not tell (a read-only disk, a system folder, a user allowed everything): a
    // file made and removed again does.
    const auto probe = folder.getNonexistentChildFile (".recordings-write-check", {}, false);

    // The probe has a name not yet in use, so no existing file is overwritten: if the plain name
    // is taken, a number is appended.
    if (!probe.create())
        return juce::translate ("Recordings cannot be saved in this folder: it cannot be written.");

    probe.deleteFile();
    return {};
}

void RecSettingsComponent::followFolder()
{
    const auto problem = describeFolderProblem (manager.getValueCopy (kRecBasePathId).getString());
    folderProblemLabel.setText (problem, juce::dontSendNotification);
    folderProblemLabel.setVisible (problem.isNotEmpty());
}

void RecSettingsComponent::followFormat()
{
    // The recorder gets the format before the quality options are counted below.
    recorder.setFormat (manager.getValue (kRecAudioFormatId).getInt());

    auto* thread = getRecorderThread();
    const int options = thread != nullptr ? thread->getQualityOptions().size() : 0;
    // With no recorder thread, or no options, the quality row disappears and the range is left as
    // it was.
    qualitySlider->setVisible (options > 0);
    qualityLabel.setVisible (options > 0);
    if (options == 0)
        return;

    // Qualities count from 1: five options give the positions 1 to 5. Zero options returned above,
    // as 1 to 0 is no valid range.
    qualitySlider->setRange (1.0, (double)options, 1.0);
    if (auto* wrapped = qualitySlider->getWrapped())
        wrapped->setRange (1.0, (double)options, 1.0);
}

void RecSettingsComponent::followFormatHold()
{
    // A forced format of -1 means that none is forced. It is read only here, so it has to be
    // stored before the enabled flag changes.
    const int forced = manager.getValue (kRecAudioFormatIsForcedToId).getInt();
    const bool enabled = manager.getValue (kRecAudioFormatIsEnabledToUserId).getBool();

    // Only the setting is written; handing the format to the recorder is left to followFormat.
    if (forced != -1 && !enabled)
        manager.setValue (kRecAudioFormatId, settings::PropertyValue (forced));

    noticeLabel.setVisible (!enabled);
}

void RecSettingsComponent::recorderNotification (brio::RecorderState state)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // Components may be touched only on the message thread. The state is not kept: several
        // triggers can merge into one update, which asks the recorder for its state at that time.
        triggerAsyncUpdate();
        return;
    }
    repaint();
    applyRecordingState (state.recording);
}

void RecSettingsComponent::handleAsyncUpdate()
{
    repaint();
    applyRecordingState (isRecorderRecording());
}

void RecSettingsComponent::resized()
{
    // The quality row sits 38 pixels under the format row, at 101.
    layOutRows (63, 63 + 38);
}

void RecSettingsComponent::layOutRows (int formatRowY, int qualityRowY)
{
    const int w = getWidth();
    const int half = (w - 20) / 2;
    // The right column has the same width as the left: at a page width of 420 both are 200 wide,
    // the right one running from 210 to 410.
    const auto topRight = [w, half] (int y, int height)
    { return juce::Rectangle<int> (w - 10 - half, y, half, height); };

    folderLabel.setBounds (10, 25, half, 20);
    folderChooser->setBounds (topRight (25, 18));
    formatLabel.setBounds (10, formatRowY, half, 20);
    formatList->setBounds (topRight (formatRowY - 4, 20));
    qualityLabel.setBounds (10, qualityRowY, half, 20);
    qualitySlider->setBounds (topRight (qualityRowY, 18));

    // The notice has the row under the quality row: drawn over the rows it speaks of, it would hide their
    // titles and values; the rows stay where they are whether it shows or not.
    noticeLabel.setBounds (10, qualityRowY + (qualityRowY - formatRowY), juce::jmax (0, w - 20), 30);
    // One more row step down: with rows at 63 and 101 the notice is at 139 and this label at 177.
    folderProblemLabel.setBounds (
        noticeLabel.getBounds().translated (0, qualityRowY - formatRowY).withHeight (20));

    // Each layout applies the recording state again, so a page opened during a recording starts
    // with its rows disabled, before any notification.
    applyRecordingState (isRecorderRecording());
}

void RecSettingsComponent::applyRecordingState (bool recording)
{
    // The notice and the folder problem are not listed, so they keep their normal look during a
    // recording.
    for (auto* row : std::initializer_list<juce::Component*>{
             folderChooser.get(), formatList.get(), qualitySlider.get(), autoStartBox.get(), &folderLabel,
             &formatLabel, &qualityLabel, &autoStartLabel})
        row->setEnabled (!recording);
}

bool RecSettingsComponent::isRecorderRecording() const
{
    return recorder.isRecording();
}

} // namespace torvane_engine

/*
 * Shows one session recording and lets the user rename it, describe it, play it, give it other
 * artwork, replace its audio, open its folder or upload it. The constructor looks the recording up
 * and picks one of two set-ups: the video edition plays through a movie view that this dialog
 * drives and listens to, the other binds its controls to the preview pad. The recording, the movie
 * and the pad can each be null, so the methods test for them before use. Edits go straight to the
 * recording, with no separate save step. File choosers answer later, through callbacks.
 */
#include "librarywindows/RecordDetails.h"

#include "librarywindows/MuxerWindow.h"
#include "librarywindows/RecordSharing.h"

#include "engine/pads/PreviewPad.h"
#include "foundation/sys/DesktopOpener.h"
#include "foundation/vice/FileChoosers.h"
#include "foundation/vice/FileUtilities.h"
#include "library/Collection.h"
#include "library/Database.h"
#include "library/LibraryEnvironment.h"
#include "library/SessionRecording.h"
#include "program/ProgramAccessors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace torvane_engine
{

namespace
{
    constexpr juce::uint32 kRecordValueColour = 0xff7c7e80;
    constexpr juce::uint32 kRecordEditorBackground = 0xff323232;
    constexpr juce::uint32 kRecordHighlight = 0xff146fe1;
    constexpr const char* kRecordPreviewPad = "fam(PreviewPad)[0x1].";

    juce::int64 recordIdOfText (const juce::String& text)
    {
        // Only plain digits count, after trimming: " 12 " gives 12, while an empty text, "-3" or
        // "12a" gives 0.
        const auto trimmed = text.trim();
        return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789") ? trimmed.getLargeIntValue() : 0;
    }

    juce::String recordTempoText (double bpm)
    {
        // Whole tempos lose their decimals: 120.0 shows as "120", 127.5 as "127.5".
        return bpm == std::floor (bpm) ? juce::String (static_cast<juce::int64> (bpm)) : juce::String (bpm);
    }

    void recordServiceColours (juce::TextButton& button, juce::uint32 colour)
    {
        // The on state swaps the two colours of the off state, so the text stays readable on
        // either background.
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (colour));
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    }
} // namespace

RecordDetails::RecordDetails (const juce::String& recordingIdText, PreviewPad* previewPad)
    : artwork ([this] { chooseArtwork(); }), preview (previewPad),
      videoEdition (samples::LibraryEnvironment::isVideoEdition())
{
    // If the Collection, its database or the item is missing, recording stays null. The dialog
    // still opens, but its name and description are not filled in or listened to.
    if (auto* collection = samples::Collection::getInstance())
        if (auto* database = collection->getDatabase())
            if (auto item = database->getSessionRecordingItem (recordIdOfText (recordingIdText)))
                recording = std::make_unique<samples::SessionRecording> (item);

    for (auto [component, id] : std::initializer_list<std::pair<juce::Component*, const char*>>{
             {&artwork, "artwork"},
             {&nameLabel, "nameLabel"},
             {&tempoLabel, "tempoLabel"},
             {&lengthLabel, "lengthLabel"},
             {&dateLabel, "dateLabel"},
             {&sizeLabel, "sizeLabel"},
             {&descriptionEditor, "descriptionEditor"},
             {&replaceAudioButton, "replaceAudioButton"},
             {&openFileButton, "openFileButton"},
             {&soundCloudButton, "soundCloudButton"},
             {&dailymotionButton, "dailymotionButton"},
             {&youtubeButton, "youtubeButton"},
             {&progressSlider, "progressSlider"},
             {&playButton, "playButton"},
             {&positionText, "positionText"},
             {&lengthText, "lengthText"}})
        component->setComponentID (id);

    if (videoEdition)
    {
        // The view can fail to be made even in the video edition, so later code tests the pointer
        // and not just the edition.
        movie = RecordMovieView::make();
        if (movie != nullptr)
        {
            movie->setComponentID ("movie");
            movie->addListener (this);
            addAndMakeVisible (*movie);
        }
    }

    if (recording != nullptr)
    {
        // The text is set silently and before the listener is added, so filling the label does not
        // write the name back. A single click starts editing, and losing the focus keeps the edit.
        nameLabel.setText (recording->getName(), juce::dontSendNotification);
        nameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        nameLabel.setEditable (true, false, false);
        nameLabel.addListener (this);

        for (auto* label : {&tempoLabel, &lengthLabel, &dateLabel, &sizeLabel})
            label->setColour (juce::Label::textColourId, juce::Colour (kRecordValueColour));
        tempoLabel.setText (recordTempoText (recording->getBpm()), juce::dontSendNotification);
        // The duration is in milliseconds and RelativeTime takes seconds, hence the division; a
        // duration of zero shows as "0 secs".
        lengthLabel.setText (juce::RelativeTime (recording->getDuration() / 1000.0).getDescription ("0 secs"),
                             juce::dontSendNotification);
        dateLabel.setText (juce::Time (recording->getDateAdded()).toString (true, true, true, false),
                           juce::dontSendNotification);
        sizeLabel.setText (juce::File::descriptionOfSizeInBytes (recording->getSize()),
                           juce::dontSendNotification);

        descriptionEditor.setColour (juce::TextEditor::backgroundColourId,
                                     juce::Colour (kRecordEditorBackground));
        descriptionEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
        descriptionEditor.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
        descriptionEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
        descriptionEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (kRecordHighlight));
        descriptionEditor.setMultiLine (true, true);
        descriptionEditor.setReturnKeyStartsNewLine (true);
        descriptionEditor.setText (recording->getDescriptionText(), false);
        descriptionEditor.addListener (this);
        descriptionEditor.setTextToShowWhenEmpty (TRANS ("Description"),
                                                  juce::Colours::white.withAlpha (0.6f));

        updateArtworkAndMovie();
    }

    if (videoEdition)
    {
        // With no paths to bind to, these controls get their values from moviePositionChanged and
        // movieStateChanged, and their clicks and drags come back to this dialog as a listener. In
        // the other branch the bound paths do that work, and the dialog does not listen to the
        // slider or the play button.
        progressSlider.bind ({}, "horSlider");
        positionText.bind ({}, "H50");
        lengthText.bind ({}, "H50");
        playButton.bind ({}, "recordingPlayPausePreview");
        progressSlider.getWidget().addListener (this);
        playButton.getWidget().addListener (this);
    }
    else
    {
        const juce::String pad (kRecordPreviewPad);
        progressSlider.bind ({pad + "MediaProgress"}, "horSlider");
        positionText.bind ({pad + "PlayPosition"}, "H50");
        lengthText.bind ({pad + "MediaDuration"}, "H50");
        playButton.bind ({pad + "FreePlayPause"}, "recordingPlayPausePreview");
    }
    for (auto* node :
         std::initializer_list<juce::Component*>{&progressSlider, &playButton, &positionText, &lengthText})
        addAndMakeVisible (node);

    openFileButton.setButtonText (TRANS ("Open file"));
    dailymotionButton.setButtonText (TRANS ("Dailymotion"));
    replaceAudioButton.setButtonText (TRANS ("Replace Audio With..."));
    soundCloudButton.setButtonText (TRANS ("SoundCloud"));
    youtubeButton.setButtonText (TRANS ("Youtube"));
    recordServiceColours (dailymotionButton, 0xff0066dc);
    recordServiceColours (soundCloudButton, 0xffff5200);
    recordServiceColours (youtubeButton, 0xffe62117);
    openFileButton.addListener (this);
    youtubeButton.addListener (this);
    // Each edition shows and listens to its own service button, and only the video edition offers
    // audio replacement. resized reads the visibility of these buttons to choose the layout, so
    // showing another one also changes the positions.
    if (videoEdition)
    {
        dailymotionButton.addListener (this);
        replaceAudioButton.addListener (this);
    }
    else
    {
        soundCloudButton.addListener (this);
    }

    for (auto* component :
         std::initializer_list<juce::Component*>{&artwork, &nameLabel, &tempoLabel, &lengthLabel, &dateLabel,
                                                 &sizeLabel, &descriptionEditor, &openFileButton})
        addAndMakeVisible (component);
    if (videoEdition)
    {
        addAndMakeVisible (dailymotionButton);
        addAndMakeVisible (replaceAudioButton);
    }
    else
    {
        addAndMakeVisible (soundCloudButton);
    }
    addAndMakeVisible (youtubeButton);

    // This comes after the children are added and shown, because setting the size runs resized,
    // which depends on which buttons are visible.
    setSize (640, 480);

    if (recording != nullptr && preview != nullptr && vice::pathExists (recording->getFilePath(), true))
        preview->loadMedia (recording->getFilePath());
}

RecordDetails::~RecordDetails()
{
    // A focus loss reaches the editor's listeners through a posted message: a description still being
    // edited when the dialog goes is written here.
    storeDescription();

    // Removing a listener that was never added does nothing, so the list need not follow the
    // edition or whether a recording was found.
    nameLabel.removeListener (this);
    descriptionEditor.removeListener (this);
    progressSlider.getWidget().removeListener (this);
    playButton.getWidget().removeListener (this);
    for (auto* button :
         {&replaceAudioButton, &openFileButton, &soundCloudButton, &dailymotionButton, &youtubeButton})
        button->removeListener (this);

    // With the recording gone, a late call into this object finds null and writes nothing. The
    // movie stops reporting here before it is destroyed, so its closing cannot call back into a
    // half-destroyed dialog. The pad was handed in from outside, so it is told to unload but is
    // not deleted.
    recording.reset();
    if (movie != nullptr)
        movie->removeListener (this);
    movie.reset();
    if (preview != nullptr)
        preview->unload (false);
}

void RecordDetails::resized()
{
    const int w = getWidth(), h = getHeight();
    artwork.setBounds (20, 20, 100, 100);

    nameLabel.setFont (juce::Font (25.0f));
    nameLabel.setBounds (140, 20, w - 160, 25);

    // The tempo label is given twice the width of its text, and the length label takes what is
    // left up to the right margin of 20: it starts at t + 160 and ends at w - 20.
    const int t = juce::roundToInt (2.0f * tempoLabel.getFont().getStringWidthFloat (tempoLabel.getText()));
    tempoLabel.setBounds (140, 45, t, 25);
    lengthLabel.setBounds (t + 160, 45, w - t - 180, 25);
    dateLabel.setBounds (140, 70, w - 160, 25);
    sizeLabel.setBounds (140, 95, w - 160, 25);

    if (videoEdition && movie != nullptr)
    {
        // Movie and description share the width evenly with gaps of 20. At 640 by 480, m is 290,
        // so the movie spans 20 to 310 and the editor 330 to 620, both 200 high.
        const int m = (w - 60) / 2;
        movie->setBounds (20, 140, m, h - 280);
        descriptionEditor.setBounds (m + 40, 140, m, h - 280);
    }
    else
    {
        descriptionEditor.setBounds (20, 140, w - 40, h - 280);
    }

    const int y = h - 120;
    playButton.setBounds (20, y, 30, 30);
    positionText.setBounds (70, y, 45, 30);
    if (replaceAudioButton.isVisible())
    {
        // The button gets a quarter of the free width, and the slider the rest including what the
        // division drops. At width 640, r is 95 and s is 285: the slider spans 135 to 420, the
        // length text 440 to 485 and the button 505 to 600.
        const int r = (w - 260) / 4, s = w - 260 - r;
        progressSlider.setBounds (135, y, s, 30);
        lengthText.setBounds (s + 155, y, 45, 30);
        replaceAudioButton.setBounds (s + 220, y, r, 30);
    }
    else
    {
        progressSlider.setBounds (135, y, w - 220, 30);
        lengthText.setBounds (w - 65, y, 45, 30);
    }

    // Three columns of equal width: at 640, o is 207, so the buttons start at 20, 227 and 434 and
    // are 187 wide. The loop gives the middle place to the first visible service button; if
    // neither were visible, the Youtube button would move up into it.
    const int buttonsY = h - 70, o = juce::roundToInt ((w - 20) / 3.0);
    openFileButton.setBounds (20, buttonsY, o - 20, 50);
    int x = o + 20;
    for (auto* button : {&soundCloudButton, &dailymotionButton})
        if (button->isVisible())
        {
            button->setBounds (x, buttonsY, o - 20, 50);
            x = 2 * o + 20;
            break;
        }
    youtubeButton.setBounds (x, buttonsY, o - 20, 50);
}

void RecordDetails::labelTextChanged (juce::Label* label)
{
    if (label == &nameLabel && recording != nullptr)
        recording->setName (nameLabel.getText(), true);
}

void RecordDetails::textEditorFocusLost (juce::TextEditor& editor)
{
    if (&editor == &descriptionEditor)
        storeDescription();
}

void RecordDetails::storeDescription()
{
    // An unchanged text is not written, so clicking into the editor and out again leaves the
    // recording alone. The destructor relies on this too, as it calls here whether or not there
    // was an edit.
    if (recording != nullptr && descriptionEditor.getText() != recording->getDescriptionText())
        recording->setDescriptionText (descriptionEditor.getText(), true);
}

void RecordDetails::buttonClicked (juce::Button* button)
{
    if (button == &openFileButton)
        revealFile();
    else if (button == &soundCloudButton)
        upload ("SoundCloud");
    else if (button == &dailymotionButton)
        upload ("Dailymotion");
    else if (button == &youtubeButton)
        upload ("Youtube");
    else if (button == &replaceAudioButton)
        chooseAudio();
    else if (button == &playButton.getWidget() && movie != nullptr)
        movie->isPlaying() ? movie->stop() : movie->play();
}

void RecordDetails::sliderValueChanged (juce::Slider* slider)
{
    // Only a drag on the slider seeks: the movie's position updates set the slider without notification.
    auto& widget = progressSlider.getWidget();
    if (slider == &widget && movie != nullptr && widget.isMouseButtonDown())
        movie->setPosition (widget.getValue() * movie->getLengthInSeconds());
}

void RecordDetails::moviePositionChanged (RecordMovieView* view, double seconds)
{
    if (view != movie.get())
        return;

    const auto length = movie->getLengthInSeconds();
    // A movie whose length is not known yet reports 0, and the test avoids dividing by it.
    // Otherwise the position becomes the fraction that sliderValueChanged turns back into seconds.
    progressSlider.getWidget().setValue (length > 0.0 ? seconds / length : 0.0, juce::dontSendNotification);
    lengthText.getWidget().setText (formatTime (length));
    positionText.getWidget().setText (formatTime (seconds));
}

void RecordDetails::movieStateChanged (RecordMovieView* view, int state)
{
    if (view != movie.get())
        return;

    // State 1 turns the button on and 0 turns it off; other states leave it as it was. The layout
    // is redone for each of them.
    if (state == 1 || state == 0)
        playButton.getWidget().setToggleState (state == 1, juce::dontSendNotification);
    resized();
}

juce::String RecordDetails::formatTime (double seconds)
{
    // Fractions are cut off and negative times count as 0. With 0.0 as the first argument,
    // std::max also turns NaN into 0.
    const auto whole = static_cast<juce::int64> (std::max (0.0, seconds));
    const auto hours = whole / 3600, minutes = (whole % 3600) / 60, rest = whole % 60;
    const auto twoDigits = [] (juce::int64 v) { return (v < 10 ? "0" : "") + juce::String (v); };

    // Minutes are padded only behind an hour: 3725.9 seconds gives "1:02:05", 65 gives "1:05".
    const auto head = hours > 0 ? juce::String (hours) + ":" + twoDigits (minutes) : juce::String (minutes);
    return head + ":" + twoDigits (rest);
}

bool RecordDetails::isVideoRecording() const
{
    if (recording == nullptr)
        return false;
    // The movie view plays WebM as well as QuickTime and MPEG-4 movies, and WebM is what the video recorder
    // writes here, so every take of this edition opens in it.
    const auto path = recording->getFilePath();
    return path.endsWithIgnoreCase (".mov") || path.endsWithIgnoreCase (".mp4") ||
           path.endsWithIgnoreCase (".webm");
}

void RecordDetails::updateArtworkAndMovie()
{
    if (recording == nullptr)
        return;

    // This runs at opening and again after new artwork is chosen, so changing the picture of a
    // video recording also loads its movie again.
    artwork.setImage (juce::ImageFileFormat::loadFrom (recording->getArtworkFile (true)));
    if (isVideoRecording())
    {
        if (movie != nullptr)
        {
            movie->setLooping (false);
            movie->loadFile (juce::File (recording->getFilePath()));
        }
        resized();
    }
}

void RecordDetails::chooseFile (const FileChooser& replacement, const juce::String& title,
                                juce::File::SpecialLocationType folder, const juce::String& patterns,
                                std::function<void (const juce::File&)> chosen)
{
    // A replacement answers at once, so chosen has run before this method returns; the real
    // chooser calls it later. A cancelled choice arrives as an empty File, so chosen must test
    // what it gets.
    if (replacement)
    {
        chosen (replacement());
        return;
    }

    // A plug-in's host may delete the dialog while the chooser is up: deleting the chooser takes it down
    // without calling back.
    fileChooser = vice::makeFileChooser (title, juce::File::getSpecialLocation (folder), patterns);
    fileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [chosen = std::move (chosen)] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

void RecordDetails::chooseArtwork()
{
    if (recording == nullptr)
        return;

    chooseFile (artworkChooser, TRANS ("Please select a new recording artwork"),
                juce::File::userPicturesDirectory, "*.png;*.jpg",
                [this] (const juce::File& chosen)
                {
                    // The existence test also turns away a cancelled choice. The recording is
                    // tested again because this can run long after the click.
                    if (chosen.existsAsFile() && recording != nullptr)
                    {
                        recording->setArtworkFromFile (chosen);
                        updateArtworkAndMovie();
                    }
                });
}

void RecordDetails::chooseAudio()
{
    if (recording == nullptr)
        return;

    chooseFile (audioChooser, TRANS ("Please select an audio file..."), juce::File::userMusicDirectory,
                "*.wav;*.aif;*.aiff;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.mp4;*.wma;*.mid;*.midi;",
                [this] (const juce::File& chosen)
                {
                    if (chosen.existsAsFile() && recording != nullptr)
                        replaceAudio (chosen);
                });
}

void RecordDetails::replaceAudio (const juce::File& audioFile)
{
    if (recording != nullptr)
        MuxerWindow::replaceAudio (*this, juce::File (recording->getFilePath()), audioFile);
}

void RecordDetails::releaseMedia()
{
    // Both players let go of the recording's file here; reopenMedia is the counterpart that loads
    // it again.
    if (preview != nullptr)
        preview->unload (false);
    if (movie != nullptr)
        movie->closeMovie();
}

void RecordDetails::reopenMedia()
{
    if (recording == nullptr)
        return;

    // The path is read afresh, so a changed one is followed. The position and play state from
    // before releaseMedia are not restored here.
    const auto path = recording->getFilePath();
    if (preview != nullptr && vice::pathExists (path, true))
        preview->loadMedia (path);
    if (movie != nullptr && isVideoRecording())
        movie->loadFile (juce::File (path));
}

void RecordDetails::revealFile()
{
    if (recording == nullptr)
        return;

    const auto path = recording->getFilePath();
    // The folder is opened, not the file, so this works even when the recording itself has gone.
    // The absolute path test comes first because a juce::File must not be built from a relative
    // path.
    if (juce::File::isAbsolutePath (path) && juce::File (path).getParentDirectory().isDirectory())
        sys::openWithDesktop (juce::File (path).getParentDirectory());
}

juce::File RecordDetails::makeUploadFile (const juce::File& folder, const juce::String& prefix,
                                          const juce::String& suffix)
{
    // The name is claimed as it is chosen, so that nothing else in a shared folder can take or link it
    // first; a taken name (a file, a folder or a link) moves on to the next one.
    for (int number = 1; number < 10000; ++number)
    {
        // The number goes between prefix and suffix, from the second try on: ".temp_5" and
        // "take.mp4" give ".temp_5take.mp4", then ".temp_5_2take.mp4".
        const auto name = number == 1 ? prefix + suffix : prefix + "_" + juce::String (number) + suffix;
        const auto file = folder.getChildFile (name);
        // O_EXCL makes the check for the name and its creation one step, and fails on an existing
        // link instead of following it. Mode 0600 lets only the owner read or write the file. On
        // success an empty file with this name already exists.
        const int fd =
            ::open (file.getFullPathName().toRawUTF8(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close (fd);
            return file;
        }
        // Only a taken name is worth another try. Another error, such as a folder that cannot be
        // written, would recur with each number, so the loop ends and the empty File tells the
        // caller.
        if (errno != EEXIST)
            break;
    }
    return {};
}

void RecordDetails::upload (const juce::String& serviceName)
{
    auto* sharing = RecordSharing::getInstance();
    if (sharing == nullptr || recording == nullptr)
        return;

    auto service = sharing->getService (serviceName, true);
    const auto path = recording->getFilePath();
    if (service == nullptr || !vice::pathExists (path, true))
        return;

    RecordSharing::UploadDetails details;
    // Both paths start out as the recording. Only fileToUpload is changed further down, when the
    // service does not accept the format, so sourceFile still names the original.
    details.fileToUpload = path;
    details.sourceFile = path;
    details.title = recording->getName();
    details.description = recording->getDescriptionText() + "\n" + "Performed with " +
                          torvane_program::getCompanyName() + " " + torvane_program::getApplicationName() +
                          "\n";
    details.artwork = juce::ImageFileFormat::loadFrom (recording->getArtworkFile (false));
    details.noArtwork = !details.artwork.isValid();
    details.showProgress = true;
    details.thirdFlag = true;
    details.tags = {"Halvorn", videoEdition ? "Selkirt" : "Torvane"};
    if (serviceName == "Youtube")
    {
        // This entry is there even for a recording that rounds to 0 seconds, for which the loop
        // below adds nothing.
        details.timedImages.push_back ({{}, {}, 0, details.artwork});
        const int seconds = juce::roundToInt (recording->getDuration() / 1000.0);
        // Times are in milliseconds: a duration of 2600 rounds to 3 seconds and adds entries at 0,
        // 1000 and 2000. The LL suffix makes the product 64 bits wide.
        for (int i = 0; i < seconds; ++i)
            details.timedImages.push_back ({{}, {}, i * 1000LL, details.artwork});
    }

    const juce::File source (path);
    const auto extension = source.getFileExtension();
    const auto wildcard = service->getFileWildcard();
    // The extension is looked for anywhere in the wildcard text, so ".mp4" is found in
    // "*.mov;*.mp4" and the recording is then uploaded as it is.
    if (!wildcard.containsIgnoreCase (extension))
    {
        auto target = extension;
        // The order of the service's patterns decides: for ".webm" and "*.mov;*.mp4", ".mov" is
        // tried first and ".mp4" only if that conversion is not possible. If no pattern fits, the
        // target keeps the recording's own extension.
        for (const auto& pattern : juce::StringArray::fromTokens (wildcard, ";", {}))
        {
            const auto candidate = pattern.removeCharacters ("*").trim();
            if (candidate.isNotEmpty() && sharing->canConvert (extension, candidate))
            {
                target = candidate;
                break;
            }
        }
        const auto file = makeUploadFile (juce::File::getSpecialLocation (juce::File::tempDirectory),
                                          ".temp_" + juce::String (juce::Random::getSystemRandom().nextInt (
                                                         std::numeric_limits<int>::max())),
                                          source.getFileNameWithoutExtension() + target);
        if (file == juce::File())
            return;
        // This method only claims the name. Nothing is converted here; the service receives the
        // source and the target path together.
        details.fileToUpload = file.getFullPathName();
    }

    service->upload (details);
}

} // namespace torvane_engine

#pragma once

#include "librarywindows/FakeLayoutComponent.h"
#include "librarywindows/RecordArtworkComponent.h"
#include "librarywindows/RecordMovieView.h"

#include <functional>
#include <memory>

namespace samples
{
class SessionRecording;
}

namespace torvane_engine
{

class PreviewPad;

/** The recording details dialog: name, tempo, length, date, size, artwork and description of one recorded
    performance, its preview (skin widgets on the preview pad's controls, or in the video edition a movie
    view the dialog drives), revealing its file, uploads to the sharing services and, in the video edition,
    replacing its audio. Edits go to the recording's row through its deferred save. Message thread. */
class RecordDetails : public juce::Component,
                      public juce::Label::Listener,
                      public juce::Button::Listener,
                      public juce::Slider::Listener,
                      public juce::TextEditor::Listener,
                      public RecordMovieView::Listener
{
public:
    /** Chooses a file; a file that does not exist cancels. */
    using FileChooser = std::function<juce::File()>;

    /** The dialog of the recording whose id the text holds, 640 × 480; the preview pad (may be null) loads
        the recording's file. */
    RecordDetails (const juce::String& recordingIdText, PreviewPad* previewPad);

    /** Writes a description still being edited, stops listening, and lets the preview pad unload. */
    ~RecordDetails() override;

    void parentHierarchyChanged() override {}
    void paint (juce::Graphics&) override {}
    void resized() override;
    void labelTextChanged (juce::Label* label) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void moviePositionChanged (RecordMovieView* view, double seconds) override;
    void movieStateChanged (RecordMovieView* view, int state) override;

    /** Uploads the recording to the named service; nothing without the service, the recording or its file. */
    void upload (const juce::String& serviceName);

    /** Replaces the recording's audio with the file's sound under the progress window. */
    void replaceAudio (const juce::File& audioFile);

    /** Both players let go of the recording's file. */
    void releaseMedia();
    /** Both players open the recording's file again (nothing without a recording). */
    void reopenMedia();

    /** The time text of whole seconds: "1:05", "1:02:05". */
    static juce::String formatTime (double seconds);

    /** A new empty file of the folder named prefix + suffix, else prefix + "_" + a number from 2 + suffix:
        made at once, exclusively and readable by the user only; an invalid file when none could be. */
    static juce::File makeUploadFile (const juce::File& folder, const juce::String& prefix,
                                      const juce::String& suffix);

    /** Replaces the native choosers (tests). The native ones return at once and run no modal loop of their
        own: the one up goes with the dialog, choosing nothing. */
    void setArtworkChooser (FileChooser chooser) { artworkChooser = std::move (chooser); }
    void setAudioChooser (FileChooser chooser) { audioChooser = std::move (chooser); }

    /** The recording, or null. */
    samples::SessionRecording* getRecording() const noexcept { return recording.get(); }
    /** The movie view, or null. */
    RecordMovieView* getMovieView() const noexcept { return movie.get(); }

private:
    void updateArtworkAndMovie();
    void chooseArtwork();
    void chooseAudio();
    /** The replacement's file, else the file chooser's once answered (none: invalid), to chosen. */
    void chooseFile (const FileChooser& replacement, const juce::String& title,
                     juce::File::SpecialLocationType folder, const juce::String& patterns,
                     std::function<void (const juce::File&)> chosen);
    void revealFile();
    void storeDescription();
    bool isVideoRecording() const;

    std::unique_ptr<samples::SessionRecording> recording;
    RecordArtworkComponent artwork;
    std::unique_ptr<RecordMovieView> movie;
    juce::Label nameLabel, tempoLabel, lengthLabel, dateLabel, sizeLabel;
    juce::TextEditor descriptionEditor;
    juce::TextButton replaceAudioButton, openFileButton, soundCloudButton, dailymotionButton, youtubeButton;
    maquillage::FakeLayoutComponent<maquillage::StylableImageLinearSliderComponentHorizontal> progressSlider;
    maquillage::FakeLayoutComponent<maquillage::StylableImageButtonComponent> playButton;
    maquillage::FakeLayoutComponent<maquillage::StylableGenericComponent> positionText, lengthText;
    PreviewPad* preview = nullptr;
    bool videoEdition = false;
    FileChooser artworkChooser, audioChooser;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordDetails)
};

} // namespace torvane_engine

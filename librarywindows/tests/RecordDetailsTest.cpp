/*
 * Exercises the dialog of one session recording: its labels, the layouts of both editions,
 * playback, uploads, audio replacement and artwork. RecordRig supplies a temporary library with
 * one recording, a real preview pad and, for video, a factory for movie views that only note their
 * calls, while SharingDouble stands in for the upload and muxing services. Clicks and direct calls
 * go through the dialog to these doubles, and the tests then read what arrived or what was stored.
 * The movie factory and the sharing instance are process-wide, and the helpers that set them clear
 * them again in their destructors. The rig must outlive the dialog, which is handed a plain
 * pointer to its preview pad.
 */
#include "librarywindows/FakeLayoutComponent.h"
#include "librarywindows/MuxerWindow.h"
#include "librarywindows/RecordDetails.h"
#include "librarywindows/RecordDialogs.h"
#include "librarywindows/RecordMovieComponent.h"
#include "librarywindows/RecordSharing.h"
#include "librarywindows/tests/support/PackDialogTestSupport.h"

#include "skin/tree/GuiActionManager.h"

#include "engine/core/DeviceMapper.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PreviewPad.h"
#include "engine/pads/PreviewPadSession.h"
#include "engine/tests/support/PadPlayRig.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "movieview/tests/support/MovieClips.h"

#include "library/LibraryEnvironment.h"
#include "library/SessionRecording.h"
#include "packs/Collection.h"
#include "program/AliasRegistry.h"
#include "program/ProgramAccessors.h"
#include "settings/ProductFeatures.h"
#include "control/ControlCenter.h"
#include "skin/layout/LayoutManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <vector>

namespace record_details_test
{

using testing_support::waitUntil;
using torvane_engine::MuxerWindow;
using torvane_engine::RecordDetails;
using torvane_engine::RecordMovieView;
using torvane_engine::RecordSharing;
using SliderNode = maquillage::FakeLayoutComponent<maquillage::StylableImageLinearSliderComponentHorizontal>;
using ButtonNode = maquillage::FakeLayoutComponent<maquillage::StylableImageButtonComponent>;
using BlockNode = maquillage::FakeLayoutComponent<maquillage::StylableGenericComponent>;

/** A movie view that plays nothing and remembers what it was asked. */
struct MovieDouble : RecordMovieView
{
    // Listeners are stored but never called. The tests report movie states and positions by
    // calling the dialog's own handlers.
    void addListener (Listener* l) override { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) override { listeners.removeAllInstancesOf (l); }
    // Paths are added and never cleared, so the size of the list tells how often the dialog opened
    // a file, including a second time after an audio replacement.
    void loadFile (const juce::File& file) override
    {
        loaded.add (file.getFullPathName());
        open = true;
    }
    void closeMovie() override { open = false; }
    void play() override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    void setLooping (bool shouldLoop) override { looping = shouldLoop; }
    double getLengthInSeconds() const override { return length; }
    void setPosition (double seconds) override { seeks.push_back (seconds); }

    juce::Array<Listener*> listeners;
    juce::StringArray loaded;
    // Looping starts as true so that a test can see the dialog switch it off.
    bool open = false, playing = false, looping = true;
    // The same 65 seconds as the recording's stored duration, so position 65.0 is the end of the
    // slider.
    double length = 65.0;
    // Lets a test prove that no seek took place, which a single last position could not show.
    std::vector<double> seeks;
};

/** A service that keeps what it was sent. */
struct ServiceDouble : RecordSharing::Service
{
    // The text is a list of patterns that each end in a semicolon, such as "*.mov;*.mp4;".
    explicit ServiceDouble (juce::String accepted) : wildcard (std::move (accepted)) {}
    juce::String getFileWildcard() const override { return wildcard; }
    void upload (const RecordSharing::UploadDetails& details) override { sent.push_back (details); }

    juce::String wildcard;
    std::vector<RecordSharing::UploadDetails> sent;
};

/** The sharing layer: named services, the conversions it can make and a muxer the test steers. */
struct SharingDouble : RecordSharing
{
    // Installs itself as the one global sharing layer. It therefore has to exist before a dialog
    // action needs it, and two of them must not overlap.
    SharingDouble() { RecordSharing::setInstance (this); }
    // Takes the pointer back, so later tests do not reach a destroyed double.
    ~SharingDouble() override { RecordSharing::setInstance (nullptr); }

    std::shared_ptr<Service> getService (const juce::String& name, bool) override
    {
        // An unknown name gives null instead of creating an entry as operator[] would, so a test
        // can upload to a service that does not exist.
        const auto found = services.find (name);
        return found != services.end() ? found->second : nullptr;
    }
    bool canConvert (const juce::String& from, const juce::String& to) override
    {
        // Conversions are listed as text with the dots included, for example ".mov>.mp4"; any pair
        // not listed is impossible.
        return conversions.contains (from + ">" + to);
    }
    // Defined further down because its body needs the complete MuxerDouble, which itself refers to
    // this type.
    std::unique_ptr<Muxer> makeMuxer (MuxerOwner& owner) override;

    std::map<juce::String, std::shared_ptr<ServiceDouble>> services;
    juce::StringArray conversions;
    // Left empty, muxing does nothing and returns at once. A test sets it to act as the worker and
    // to look at the program's state in the meantime.
    std::function<void (MuxerOwner&, const juce::File&, const juce::File&)> muxing;
    std::vector<int> modes;
};

struct MuxerDouble : RecordSharing::Muxer
{
    // Holds references only, so both the sharing double and the owning window have to outlive the
    // muxer.
    MuxerDouble (SharingDouble& s, RecordSharing::MuxerOwner& o) : sharing (s), owner (o) {}
    void setMode (int mode) override { sharing.modes.push_back (mode); }
    void mux (const juce::File& audio, const juce::File& video) override
    {
        if (sharing.muxing)
            sharing.muxing (owner, audio, video);
    }
    SharingDouble& sharing;
    RecordSharing::MuxerOwner& owner;
};

std::unique_ptr<RecordSharing::Muxer> SharingDouble::makeMuxer (MuxerOwner& owner)
{
    return std::make_unique<MuxerDouble> (*this, owner);
}

/** A temporary library with one recording, the real preview pad and, in the video edition, movie doubles. */
struct RecordRig
{
    // The name matters for its extension, which decides how the dialog treats the recording.
    explicit RecordRig (bool video = false, const juce::String& fileName = "Set one.wav") : library (video)
    {
        processor.prepareToPlay (44100.0, pad_test::kPlayRigBlock);
        preview = std::make_unique<torvane_engine::PreviewPad> (pad.session, nullptr);
        preview->setAudioProcessor (&processor);
        media = files.file (fileName);
        // Writes WAV data whatever the extension says, so a "Set one.mov" made here is no real
        // movie. That is enough for the movie doubles, which never open the file.
        pad_test::writePadWav (media, 4410, pad_test::padSine());
        // The units differ by column: the duration is in milliseconds, the date in seconds since
        // 1970 and the size in bytes. The expected labels are derived from exactly these numbers.
        recordingId = library_testing::insertRow (library.db(), "sessionRecordings",
                                                  {{"name", "Set one"},
                                                   {"description", "Live set"},
                                                   {"bpm", 120.0},
                                                   {"duration", 65000.0},
                                                   {"size", 2500000},
                                                   {"dateAdded", 1700000000},
                                                   {"filePath", media.getFullPathName()}});
        // The factory notes a plain pointer to each view it makes while the caller receives the
        // ownership. The entries in movies are therefore valid only as long as the dialog that
        // holds the view.
        if (video)
            RecordMovieView::setFactory (
                [this]
                {
                    auto made = std::make_unique<MovieDouble>();
                    movies.push_back (made.get());
                    return made;
                });
    }

    ~RecordRig()
    {
        // The factory captures this rig, so it has to be removed before the rig is gone.
        RecordMovieView::setFactory ({});
        preview.reset();
    }

    // An empty id stands for the rig's own recording, so a test that wants a dialog for an empty
    // id has to construct it directly.
    std::unique_ptr<RecordDetails> open (const juce::String& idText = {})
    {
        return std::make_unique<RecordDetails> (idText.isEmpty() ? juce::String (recordingId) : idText,
                                                preview.get());
    }

    // The id must name a child of type T, because the result is returned as a reference. To ask
    // whether a child exists at all, use recordChildShown.
    template <typename T> T& child (RecordDetails& dialog, const char* id)
    {
        auto* found = dynamic_cast<T*> (dialog.findChildWithID (id));
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    // Reads the database and not the dialog's recording, so it shows only what has really been
    // saved.
    juce::String stored (const char* column)
    {
        return library.value ("sessionRecordings", recordingId, column);
    }

    pack_dialog_testing::DialogLibrary library;
    pad_test::PlayRig pad;
    // Built from the pad's session context, so pad has to be declared above it. Members are
    // initialised in the order of their declaration.
    torvane_engine::PadAudioProcessor processor{"PreviewPadAudioProcessor", false, pad.session.context};
    std::unique_ptr<torvane_engine::PreviewPad> preview;
    testing_support::TempDirectory files;
    juce::File media;
    juce::int64 recordingId = 0;
    std::vector<MovieDouble*> movies;
};

TEST (RecordDetails, NodesAreCountedAndLeaveTheRegistryWithTheirDialog)
{
    {
        // Each node type keeps its own count, so the two sliders say nothing about buttons or
        // blocks. The scope ends here to show that destruction lowers the count again.
        SliderNode first, second;
        EXPECT_EQ (SliderNode::getInstanceCount(), 2);
    }
    EXPECT_EQ (SliderNode::getInstanceCount(), 0);

    RecordRig rig;
    auto* manager = maquillage::LayoutManager::getInstance();
    // The registry finds a node by the full address of the control it is bound to, made of the
    // owner, its index and the control's name.
    const juce::String progress ("fam(PreviewPad)[0x1].MediaProgress");
    {
        auto dialog = rig.open();
        EXPECT_EQ (SliderNode::getInstanceCount(), 1);
        // The two text blocks are the position and the length beside the slider.
        EXPECT_EQ (BlockNode::getInstanceCount(), 2);
        EXPECT_EQ (ButtonNode::getInstanceCount(), 1);
        for (const char* name : {"MediaProgress", "PlayPosition", "MediaDuration", "FreePlayPause"})
            EXPECT_EQ (manager->getComponentsByAddress ("fam(PreviewPad)[0x1]." + juce::String (name)).size(),
                       1)
                << name;

        // A state of the bound control reaches the slider through the registry.
        for (auto* node : manager->getComponentsByAddress (progress))
            node->getBehaviour()->setControlValue (
                {}, control::ControlValue (control::ControlValue::normalTag, 0.25));
        // The value was sent to whatever is registered under the address, not to the slider
        // itself, so this proves that the dialog's slider is bound to it.
        EXPECT_DOUBLE_EQ (rig.child<SliderNode> (*dialog, "progressSlider").getWidget().getValue(), 0.25);
    }
    EXPECT_EQ (
        SliderNode::getInstanceCount() + BlockNode::getInstanceCount() + ButtonNode::getInstanceCount(), 0);
    // An address left behind would make the registry hand out a destroyed node on the next state
    // change, so all four have to be gone.
    for (const char* name : {"MediaProgress", "PlayPosition", "MediaDuration", "FreePlayPause"})
        EXPECT_TRUE (
            manager->getComponentsByAddress ("fam(PreviewPad)[0x1]." + juce::String (name)).isEmpty())
            << name;
}

TEST (RecordDetails, ShowsTheRecordingAndHoldsItsFileInThePreviewPad)
{
    RecordRig rig;
    {
        auto dialog = rig.open();
        EXPECT_EQ (dialog->getWidth(), 640);
        EXPECT_EQ (dialog->getHeight(), 480);
        EXPECT_EQ (rig.child<juce::Label> (*dialog, "nameLabel").getText(), "Set one");
        EXPECT_EQ (rig.child<juce::Label> (*dialog, "tempoLabel").getText(), "120");
        // 65000 milliseconds are 65 seconds, written out as one minute and five seconds.
        EXPECT_EQ (rig.child<juce::Label> (*dialog, "lengthLabel").getText(), "1 min 5 secs");
        // 2500000 / 1048576 is about 2.38, so the size is counted in units of 1024 and rounded to
        // one decimal.
        EXPECT_EQ (rig.child<juce::Label> (*dialog, "sizeLabel").getText(), "2.4 MB");
        const auto date = rig.child<juce::Label> (*dialog, "dateLabel").getText();
        // The stored seconds are multiplied by 1000 for juce::Time, and the last argument asks for
        // the 12-hour clock.
        EXPECT_EQ (date, juce::Time (1700000000000LL).toString (true, true, true, false));
        EXPECT_TRUE (date.containsIgnoreCase ("am") || date.containsIgnoreCase ("pm")) << date;
        EXPECT_EQ (rig.child<juce::TextEditor> (*dialog, "descriptionEditor").getText(), "Live set");
        EXPECT_EQ (rig.preview->getMediaPath(), rig.media.getFullPathName());
    }
    // Destroying the dialog has to empty the preview pad, or the pad would keep the recording's
    // file after its dialog has closed.
    EXPECT_TRUE (rig.preview->getMediaPath().isEmpty());
}

TEST (RecordDetails, ADescriptionStillFocusedWhenTheDialogGoesIsStored)
{
    RecordRig rig;
    {
        auto dialog = rig.open();
        // Declared after the dialog, so the window is destroyed first, and it does not take
        // ownership of its content.
        juce::DocumentWindow window ("Record", juce::Colours::black, 0);
        window.setContentNonOwned (dialog.get(), true);
        window.setVisible (true);
        // The text is typed while the editor has the focus and nothing moves it away afterwards,
        // so no ordinary loss of focus stores it.
        auto& editor = rig.child<juce::TextEditor> (*dialog, "descriptionEditor");
        editor.grabKeyboardFocus();
        editor.setText ("Late set", true);
        auto& name = rig.child<juce::Label> (*dialog, "nameLabel");
        name.setText ("Set two", juce::sendNotificationSync);
        // Takes the dialog out of its window as a closing window would, with the description still
        // being edited.
        window.clearContentComponent();
    }
    EXPECT_EQ (rig.stored ("description"), "Late set");
    EXPECT_EQ (rig.stored ("name"), "Set two");
}

TEST (RecordDetails, AnIdNamingNoRecordingGivesAnInertDialog)
{
    for (const char* idText : {"999", "abc", "", "-1"})
    {
        RecordRig rig;
        SharingDouble sharing;
        // The service accepts the type of the rig's file, so an upload that does not happen can
        // only be due to the missing recording.
        sharing.services["Youtube"] = std::make_shared<ServiceDouble> ("*.wav;");
        // Built without rig.open, which would replace the empty text by the id of the real
        // recording.
        auto dialog = std::make_unique<RecordDetails> (idText, rig.preview.get());
        EXPECT_EQ (dialog->getRecording(), nullptr) << idText;
        for (const char* label : {"nameLabel", "tempoLabel", "lengthLabel", "dateLabel", "sizeLabel"})
            EXPECT_TRUE (rig.child<juce::Label> (*dialog, label).getText().isEmpty()) << label;
        EXPECT_TRUE (rig.preview->getMediaPath().isEmpty());
        // The buttons are still there and can be clicked, so their handlers have to cope with a
        // null recording.
        for (const char* button : {"youtubeButton", "openFileButton", "soundCloudButton"})
            rig.child<juce::Button> (*dialog, button).triggerClick();
        // triggerClick only posts the click, so without this the check below would pass before any
        // handler had run.
        testing_support::drainMessages();
        EXPECT_TRUE (sharing.services["Youtube"]->sent.empty());
    }
}

bool recordChildShown (RecordDetails& dialog, const char* id)
{
    // Gives false both for a child that is hidden and for one that was never made, so the tests do
    // not depend on which of the two an edition uses.
    auto* found = dialog.findChildWithID (id);
    return found != nullptr && found->isVisible();
}

struct LayoutCase
{
    const char* id;
    juce::Rectangle<int> bounds;
};

void expectRecordLayout (RecordRig& rig, RecordDetails& dialog, const std::vector<LayoutCase>& cases)
{
    // Compares through the Component base class, so widgets, nodes and plain panels can share one
    // table. The id is printed to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ (rig.child<juce::Component> (dialog, c.id).getBounds(), c.bounds) << c.id;
}

TEST (RecordDetails, LaysOutBothEditions)
{
    {
        RecordRig rig;
        auto dialog = rig.open();
        // Gaps are 20 wide. The player row adds up as 20 + 30 + 20 = 70, then 135 for the slider,
        // whose 420 pixels end at 555, and 575 for the length. Each of the three lower buttons is
        // 187 wide, which puts them at 20, 227 and 434.
        expectRecordLayout (rig, *dialog,
                            {{"artwork", {20, 20, 100, 100}},
                             {"descriptionEditor", {20, 140, 600, 200}},
                             {"playButton", {20, 360, 30, 30}},
                             {"positionText", {70, 360, 45, 30}},
                             {"progressSlider", {135, 360, 420, 30}},
                             {"lengthText", {575, 360, 45, 30}},
                             {"openFileButton", {20, 410, 187, 50}},
                             {"soundCloudButton", {227, 410, 187, 50}},
                             {"youtubeButton", {434, 410, 187, 50}}});
        EXPECT_FALSE (recordChildShown (*dialog, "replaceAudioButton"));
        EXPECT_FALSE (recordChildShown (*dialog, "dailymotionButton"));
    }
    {
        RecordRig rig (true, "Set one.mov");
        auto dialog = rig.open();
        // The movie and the description share the 600 pixels as 290 + 20 + 290. The slider gives
        // up 135 pixels, so the length text moves to 440 and makes room for the replace button at
        // 505.
        expectRecordLayout (rig, *dialog,
                            {{"movie", {20, 140, 290, 200}},
                             {"descriptionEditor", {330, 140, 290, 200}},
                             {"progressSlider", {135, 360, 285, 30}},
                             {"lengthText", {440, 360, 45, 30}},
                             {"replaceAudioButton", {505, 360, 95, 30}},
                             {"dailymotionButton", {227, 410, 187, 50}},
                             {"youtubeButton", {434, 410, 187, 50}}});
        EXPECT_FALSE (recordChildShown (*dialog, "soundCloudButton"));
    }
}

TEST (RecordDetails, TheProgramsOwnFeaturesGiveTheEditionWhenNothingStandsInForThem)
{
    // The program sets no stand-in for its features: its own table, this product's the video edition's,
    // says which dialog a take gets.
    RecordRig rig (false, "Set one.webm");
    // The rig was built as the audio edition, so only the program's own feature table can now lead
    // to the video dialog.
    auto& environment = samples::LibraryEnvironment::get();
    const auto standIn = environment.featureEnabled;
    environment.featureEnabled = nullptr;
    auto dialog = rig.open();
    // Restored before the first assertion, since a failing ASSERT returns from the test and would
    // leave it cleared for the tests that follow.
    environment.featureEnabled = standIn;

    // Checks the precondition first: without this feature in the table the expectations below
    // would fail for another reason.
    ASSERT_TRUE (getProductFeatures().isEnabled ("Selkirt"));
    EXPECT_TRUE (recordChildShown (*dialog, "dailymotionButton"));
    EXPECT_TRUE (recordChildShown (*dialog, "replaceAudioButton"));
    EXPECT_FALSE (recordChildShown (*dialog, "soundCloudButton"));
}

TEST (RecordDetails, VideoRecordingsOpenInTheMovieViewByTheirExtension)
{
    // WebM, what the video recorder writes, as well: the movie view plays it.
    for (const auto& [name, opened] : std::vector<std::pair<const char*, bool>>{
             {"Set one.mov", true}, {"Set one.MP4", true}, {"Set one.webm", true}, {"Set one.wav", false}})
    {
        RecordRig rig (true, name);
        auto dialog = rig.open();
        // The view is made in every case, even for a sound file; only whether a file is loaded
        // into it depends on the extension.
        ASSERT_EQ (rig.movies.size(), 1u);
        // "Set one.MP4" shows that the extension is compared without regard to case.
        EXPECT_EQ (rig.movies[0]->loaded.size(), opened ? 1 : 0) << name;
        if (opened)
        {
            EXPECT_FALSE (rig.movies[0]->looping);
        }
        // The preview pad holds the file as well, whether or not the movie view has opened it.
        EXPECT_EQ (rig.preview->getMediaPath(), rig.media.getFullPathName()) << name;
    }
}

TEST (RecordDetails, TheMovieDrivesThePlayButtonSliderAndTimes)
{
    RecordRig rig (true, "Set one.mov");
    auto dialog = rig.open();
    auto& movie = *rig.movies[0];
    auto& play = rig.child<ButtonNode> (*dialog, "playButton").getWidget();

    // States 1 and 2 both leave the button down and only 0 releases it, so the button must not be
    // tied to a single state.
    dialog->movieStateChanged (&movie, 1);
    EXPECT_TRUE (play.getToggleState());
    dialog->movieStateChanged (&movie, 2);
    EXPECT_TRUE (play.getToggleState());
    dialog->movieStateChanged (&movie, 0);
    EXPECT_FALSE (play.getToggleState());

    // 65 of 65 seconds puts the slider at 1.0, because it works in fractions of the length and not
    // in seconds.
    dialog->moviePositionChanged (&movie, 65.0);
    EXPECT_DOUBLE_EQ (rig.child<SliderNode> (*dialog, "progressSlider").getWidget().getValue(), 1.0);
    EXPECT_EQ (rig.child<BlockNode> (*dialog, "positionText").getWidget().getText(), "1:05");
    EXPECT_EQ (rig.child<BlockNode> (*dialog, "lengthText").getWidget().getText(), "1:05");
    // Moving the slider from a position update must not count as a drag by the user, or each
    // update would send the movie back a seek.
    EXPECT_TRUE (movie.seeks.empty()) << "a position update does not seek";

    // The same button starts and stops, depending on whether the movie is playing at that moment.
    play.triggerClick();
    testing_support::drainMessages();
    EXPECT_TRUE (movie.playing);
    play.triggerClick();
    testing_support::drainMessages();
    EXPECT_FALSE (movie.playing);

    // Seconds are cut off and not rounded, so 9.9 gives "0:09". Hours appear only from 3600 on,
    // and the minutes are then padded: 3725 is 1 hour, 2 minutes and 5 seconds, "1:02:05".
    for (const auto& [seconds, text] : std::vector<std::pair<double, const char*>>{{0.0, "0:00"},
                                                                                   {9.9, "0:09"},
                                                                                   {65.0, "1:05"},
                                                                                   {600.0, "10:00"},
                                                                                   {3600.0, "1:00:00"},
                                                                                   {3725.0, "1:02:05"}})
        EXPECT_EQ (RecordDetails::formatTime (seconds), text) << seconds;
}

/** TMPDIR set to a folder of the test while it lives. */
struct RecordTempFolder
{
    RecordTempFolder() : saved (juce::SystemStats::getEnvironmentVariable ("TMPDIR", {}))
    {
        // setenv copies the text, so the temporary string behind the pointer need not live any
        // longer than this call.
        setenv ("TMPDIR", folder.getFolder().getFullPathName().toRawUTF8(), 1);
    }
    ~RecordTempFolder()
    {
        // An unset variable was read as empty, so it is removed again and not set to an empty
        // path.
        if (saved.isEmpty())
            unsetenv ("TMPDIR");
        else
            setenv ("TMPDIR", saved.toRawUTF8(), 1);
    }
    // Declared before the saved value and initialised ahead of the constructor body, so the folder
    // is created while TMPDIR still has its old value.
    testing_support::TempDirectory folder;
    juce::String saved;
};

TEST (RecordDetails, UploadsDescribeTheRecording)
{
    for (const bool video : {false, true})
    {
        RecordRig rig (video, "Set one.mov");
        SharingDouble sharing;
        // The service takes ".mov", so the recording's own file is sent and no copy is named.
        auto youtube = sharing.services["Youtube"] = std::make_shared<ServiceDouble> ("*.mov;*.mp4;");
        auto dialog = rig.open();
        dialog->upload ("Youtube");
        // No service has this name, so the call has to end quietly; the count of one below covers
        // that too.
        dialog->upload ("Vimeo");
        ASSERT_EQ (youtube->sent.size(), 1u);
        const auto& sent = youtube->sent[0];
        EXPECT_EQ (sent.title, "Set one");
        EXPECT_EQ (sent.description, "Live set\nPerformed with " + torvane_program::getCompanyName() + " " +
                                         torvane_program::getApplicationName() + "\n");
        // The second tag depends on the edition, which is why the test runs once for each.
        EXPECT_EQ (sent.tags, juce::StringArray ({"Halvorn", video ? "Selkirt" : "Torvane"}));
        EXPECT_TRUE (sent.noArtwork);
        EXPECT_TRUE (sent.showProgress);
        EXPECT_TRUE (sent.thirdFlag);
        EXPECT_EQ (sent.fileToUpload, rig.media.getFullPathName());
        EXPECT_EQ (sent.sourceFile, rig.media.getFullPathName());
        // The 65 second recording gives 66 images: one at the start, then one for each second from
        // 0 to 64. Entry 1 is therefore at 0 again and entry 65 at 64000 milliseconds.
        ASSERT_EQ (sent.timedImages.size(), 66u);
        EXPECT_EQ (sent.timedImages[0].timeMs, 0);
        EXPECT_EQ (sent.timedImages[1].timeMs, 0);
        EXPECT_EQ (sent.timedImages[65].timeMs, 64000);
    }
}

TEST (RecordDetails, AFileTheServiceRefusesIsUploadedUnderANewTemporaryName)
{
    // Set up before the dialog, so the temporary file is named inside the test's own folder.
    RecordTempFolder temp;
    RecordRig rig (false, "Set one.mov");
    SharingDouble sharing;
    auto soundCloud = sharing.services["SoundCloud"] = std::make_shared<ServiceDouble> ("*.wav;*.mp4;");
    // The service takes .wav and .mp4 but not .mov, and only the step to .mp4 is possible, so the
    // upload must get that extension.
    sharing.conversions.add (".mov>.mp4");
    auto dialog = rig.open();
    rig.child<juce::Button> (*dialog, "soundCloudButton").triggerClick();
    testing_support::drainMessages();

    ASSERT_EQ (soundCloud->sent.size(), 1u);
    // Only the beginning and end of the name are checked, because the part between them is chosen
    // at run time.
    const juce::File sent (soundCloud->sent[0].fileToUpload);
    EXPECT_EQ (sent.getParentDirectory(), temp.folder.getFolder());
    EXPECT_TRUE (sent.getFileName().startsWith (".temp_")) << sent.getFileName();
    EXPECT_TRUE (sent.getFileName().endsWith ("Set one.mp4")) << sent.getFileName();
    // The source still names the recording itself; only the upload target is the new temporary
    // file.
    EXPECT_EQ (soundCloud->sent[0].sourceFile, rig.media.getFullPathName());
    EXPECT_FALSE (soundCloud->sent[0].timedImages.size() > 0);

    // No conversion: the recording's own extension.
    sharing.conversions.clear();
    // With no usable conversion the upload still goes ahead, again under a temporary name but with
    // the extension unchanged.
    dialog->upload ("SoundCloud");
    ASSERT_EQ (soundCloud->sent.size(), 2u);
    EXPECT_TRUE (soundCloud->sent[1].fileToUpload.endsWith ("Set one.mov"));

    // A recording whose file is gone uploads nothing.
    rig.media.deleteFile();
    dialog->upload ("SoundCloud");
    // The count stays at 2, so a missing file is noticed before the service is called.
    EXPECT_EQ (soundCloud->sent.size(), 2u);
}

TEST (RecordDetails, TheUploadNameIsClaimedExclusivelyAndPrivately)
{
    testing_support::TempDirectory folder;
    const auto target = folder.file ("elsewhere.txt");
    target.replaceWithText ("kept");
    // Occupies the first name that will be tried, so the function has to move on instead of
    // overwriting it.
    folder.file (".temp_7Set.mp4").replaceWithText ("taken");
    // The second candidate is a link to another file. Simply opening it for writing would follow
    // the link and destroy the text kept there.
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(),
                        folder.file (".temp_7_2Set.mp4").getFullPathName().toRawUTF8()),
               0);

    // The names tried are ".temp_7Set.mp4", then ".temp_7_2Set.mp4", then ".temp_7_3Set.mp4", the
    // first one that is free.
    const auto made = RecordDetails::makeUploadFile (folder.getFolder(), ".temp_7", "Set.mp4");
    EXPECT_EQ (made.getFileName(), ".temp_7_3Set.mp4");
    struct stat info = {};
    ASSERT_EQ (stat (made.getFullPathName().toRawUTF8(), &info), 0);
    // Mode 0600 lets only the owner read and write the file, so other users of a shared temporary
    // folder cannot open the recording.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (target.loadFileAsString(), "kept");
    EXPECT_EQ (folder.file (".temp_7Set.mp4").loadFileAsString(), "taken");

    // In a folder that does not exist no name can ever be created, so the function has to give up
    // with an empty File instead of trying further numbers.
    EXPECT_EQ (RecordDetails::makeUploadFile (folder.file ("missing"), ".temp_7", "Set.mp4"), juce::File());
}

TEST (RecordDetails, ReplacingTheAudioHandsTheFileToTheWorkerAndBack)
{
    RecordRig rig (true, "Set one.mov");
    SharingDouble sharing;
    auto dialog = rig.open();
    auto& movie = *rig.movies[0];
    const auto audio = rig.files.file ("new.aiff");
    audio.replaceWithText ("aiff");

    std::vector<double> shown;
    // Starts with a text that is not empty, so the later check fails if the muxing function never
    // ran.
    juce::String previewDuringMux = "unset";
    bool movieOpenDuringMux = true, keep = false, platform = false;
    // Acts as the worker and looks at the program during the replacement. Its references to local
    // variables hold because the dialog waits for the worker before it goes on.
    sharing.muxing = [&] (RecordSharing::MuxerOwner& owner, const juce::File& a, const juce::File& v)
    {
        EXPECT_EQ (a, audio);
        EXPECT_EQ (v, rig.media);
        // The recording is about to be replaced, so the preview pad and the movie view both have
        // to let go of it before muxing starts.
        previewDuringMux = rig.preview->getMediaPath();
        movieOpenDuringMux = movie.open;
        // The owner handed to the muxer is the progress window itself, which lets the worker read
        // back what is shown.
        auto& window = dynamic_cast<MuxerWindow&> (owner);
        for (const double fraction : {0.0, 0.5, 1.0})
        {
            // The reported fraction can be read back at once, without waiting for the window to
            // repaint.
            owner.progress (fraction);
            shown.push_back (window.getShownProgress());
        }
        keep = owner.keepAudioSource();
        platform = owner.usePlatformMuxer();
    };
    EXPECT_TRUE (recordChildShown (*dialog, "replaceAudioButton"));
    dialog->setAudioChooser ([&] { return audio; });
    // Goes through the button and not replaceAudio, so the chooser is part of the tested path.
    rig.child<juce::Button> (*dialog, "replaceAudioButton").triggerClick();
    testing_support::drainMessages();

    EXPECT_EQ (sharing.modes, std::vector<int> ({2}));
    EXPECT_EQ (shown, std::vector<double> ({0.0, 0.5, 1.0}));
    EXPECT_TRUE (previewDuringMux.isEmpty()) << previewDuringMux;
    EXPECT_FALSE (movieOpenDuringMux);
    EXPECT_TRUE (keep);
    EXPECT_TRUE (platform);
    EXPECT_TRUE (movie.open);
    // One load when the dialog opened and one after the replacement, so the view shows the new
    // file and not the one it had open.
    EXPECT_EQ (movie.loaded.size(), 2);
    EXPECT_EQ (rig.preview->getMediaPath(), rig.media.getFullPathName());
    // keepAudioSource answered true, and the file the user picked must indeed survive the
    // replacement.
    EXPECT_TRUE (audio.existsAsFile());
}

TEST (RecordDetails, TheReplacementWindowHasNoCancelAndWaitsForTheWorker)
{
    RecordRig rig (true, "Set one.mov");
    SharingDouble sharing;
    auto dialog = rig.open();
    // Atomic because the worker and the message thread both use them while the replacement is
    // running.
    std::atomic<bool> release{false}, ended{false};
    sharing.muxing = [&] (RecordSharing::MuxerOwner&, const juce::File&, const juce::File&)
    {
        // The worker waits without running a message loop, which belongs to the message thread
        // alone.
        EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return release.load(); }));
        ended = true;
    };

    // While the worker runs, the window is asked to end its modal loop (as a Cancel would); the worker is
    // let go at the same time and must still be waited for.
    int buttons = -1;
    juce::String title;
    // replaceAudio blocks the test, so a timer is what gets a turn while the progress window is
    // up.
    struct Ender : juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    } ender;
    ender.onTick = [&]
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        // The window may not be open at the first ticks, so the timer keeps running until there is
        // one.
        if (box == nullptr)
            return;
        ender.stopTimer();
        buttons = box->getNumButtons();
        title = box->getName();
        // Ends the modal loop before the worker is released. A replacement that waited only for
        // the window would return here with the worker still busy.
        box->exitModalState (0);
        release = true;
    };
    ender.startTimer (10);

    dialog->replaceAudio (rig.files.file ("new.wav"));
    EXPECT_TRUE (ended.load()) << "the replacement returned before its worker ended";
    // Zero buttons means that the window offers no cancel. The variable starts at -1, so a window
    // that was never seen fails as well.
    EXPECT_EQ (buttons, 0);
    EXPECT_EQ (title, "Replacing Audio...");
    release = true;
}

TEST (RecordDetails, ThePlatformMuxerIsChosenByTheRecordingsType)
{
    // The windows are only constructed and never run, so the paths need not exist. Case is
    // ignored, and a name without an extension does not use the platform muxer.
    for (const auto& [name, platform] : std::vector<std::pair<const char*, bool>>{
             {"a.mov", true}, {"a.MP4", true}, {"a.webm", false}, {"a", false}})
        EXPECT_EQ (
            MuxerWindow (juce::File ("/r").getChildFile (name), juce::File ("/r/b.wav")).usePlatformMuxer(),
            platform)
            << name;
}

/** The recording dialog of the first dialog window showing one, or null. */
RecordDetails* recordDialogContent()
{
    // Skips dialog windows with other content, so a box that happens to be open is not mistaken
    // for the recording dialog.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (auto* content = dynamic_cast<RecordDetails*> (window->getContentComponent()))
                return content;
    return nullptr;
}

struct PreviewSessionDouble : torvane_engine::PreviewPadSession
{
    torvane_engine::PreviewPad* getPreviewPad() const override { return pad; }
    // Null until a test sets it; the session does not own the pad, which belongs to the rig.
    torvane_engine::PreviewPad* pad = nullptr;
};

TEST (RecordDetails, TheCollectionsRecordWindowShowsTheDialog)
{
    RecordRig rig;
    PreviewSessionDouble session;
    session.pad = rig.preview.get();
    // The function refers to the local session, so the window has to be unregistered before the
    // test ends.
    torvane_engine::RecordDialogs::registerWindow ([&] { return &session; });
    {
        torvane_engine::DeviceMapper mapper;
        torvane_engine::Collection collection (mapper);
        collection.showRecordDetails (juce::String (rig.recordingId));
        RecordDetails* details = nullptr;
        ASSERT_TRUE (waitUntil ([&] { return (details = recordDialogContent()) != nullptr; }));
        ASSERT_NE (details->getRecording(), nullptr);
        EXPECT_EQ (rig.preview->getMediaPath(), rig.media.getFullPathName());
        // Deleting the window takes the dialog inside it along, so the pad must have released the
        // file by the next line, with no messages in between.
        delete details->findParentComponentOfClass<juce::DialogWindow>();
        EXPECT_TRUE (rig.preview->getMediaPath().isEmpty());
    }
    torvane_engine::RecordDialogs::unregisterWindow();
}

TEST (RecordDetails, OpenFileStartsTheOpenerWithTheFolderAndNoShell)
{
    // The file name contains a command substitution. If a shell ever read it, it would create a
    // file named x in the working directory.
    RecordRig rig (false, "$(touch x).wav");
    const testing_support::StandInTools tools;
    const auto log = tools.file ("opened.txt");
    tools.add ("xdg-open", "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + log.getFullPathName() + "'");

    auto dialog = rig.open();
    rig.child<juce::Button> (*dialog, "openFileButton").triggerClick();
    testing_support::drainMessages();
    // The opener is a process of its own, so the test waits for the closing newline and does not
    // read a log that is only half written.
    EXPECT_TRUE (
        waitUntil ([&] { return log.existsAsFile() && log.loadFileAsString().endsWithChar ('\n'); }));
    // One argument, the folder that holds the recording and not the recording itself.
    EXPECT_EQ (log.loadFileAsString(), "1|" + rig.media.getParentDirectory().getFullPathName() + "\n");
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("x").exists());
}

TEST (RecordDetails, AChosenArtworkIsStoredAndShown)
{
    RecordRig rig;
    auto dialog = rig.open();
    const auto picture = rig.files.file ("cover.png");
    {
        juce::Image image (juce::Image::RGB, 64, 64, true);
        juce::Graphics (image).fillAll (juce::Colours::red);
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    dialog->setArtworkChooser ([&] { return picture; });
    auto& artwork = rig.child<torvane_engine::RecordArtworkComponent> (*dialog, "artwork");
    EXPECT_FALSE (artwork.getImage().isValid());
    // A click on the artwork runs the chooser and takes its file within mouseUp, so the result can
    // be checked right after.
    artwork.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, &artwork, &artwork, juce::Time::getCurrentTime(), {},
                                       juce::Time::getCurrentTime(), 1, false));
    EXPECT_TRUE (artwork.getImage().isValid());
    // Looks for the stored artwork of the recording, since an image that is merely shown would be
    // lost with the dialog.
    EXPECT_TRUE (dialog->getRecording()->getArtworkFile (false).existsAsFile());

    SharingDouble sharing;
    auto youtube = sharing.services["Youtube"] = std::make_shared<ServiceDouble> ("*.wav;");
    // Uploading after the change shows that the new artwork is used: the flag for no artwork is
    // off and the last timed image is a valid picture.
    dialog->upload ("Youtube");
    ASSERT_EQ (youtube->sent.size(), 1u);
    EXPECT_FALSE (youtube->sent[0].noArtwork);
    EXPECT_TRUE (youtube->sent[0].timedImages.back().image.isValid());
}

TEST (RecordDetails, AFileChooserGoesWithTheDialogAndItsCancelChangesNothing)
{
    // A plug-in's host may delete the program while a chooser is up: it goes with the dialog.
    struct Case
    {
        const char* title;
        bool deleteDialog;
    };
    // Crosses the two choosers with the two ways they can end, because each chooser is opened by
    // its own code.
    const Case cases[] = {{"Please select a new recording artwork", false},
                          {"Please select a new recording artwork", true},
                          {"Please select an audio file...", false},
                          {"Please select an audio file...", true}};
    auto* modal = juce::ModalComponentManager::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + (c.deleteDialog ? " deleted" : " cancelled"));
        // The video edition is needed for its replace button; the artwork can be clicked in either
        // edition.
        RecordRig rig (true, "Set one.mov");
        SharingDouble sharing;
        auto dialog = rig.open();
        if (juce::String (c.title).contains ("audio"))
            rig.child<juce::Button> (*dialog, "replaceAudioButton").triggerClick();
        else
        {
            auto& artwork = rig.child<torvane_engine::RecordArtworkComponent> (*dialog, "artwork");
            artwork.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                               0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &artwork, &artwork,
                                               juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                               1, false));
        }
        juce::FileChooserDialogBox* box = nullptr;
        // The click on the replace button is only posted, so the box may not be up yet, and
        // messages have to run until it is.
        ASSERT_TRUE (testing_support::waitUntil (
            [&]
            {
                box =
                    dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
                return box != nullptr;
            }));
        EXPECT_EQ (box->getName(), c.title);

        if (c.deleteDialog)
            dialog.reset();
        else
            box->exitModalState (0);
        // Closing a modal component is completed by the message loop, both when the box is
        // cancelled and when it goes with the dialog.
        EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        modal->cancelAllModalComponents();
        // Each replacement sets the mode of its muxer, so an empty list shows that none was begun.
        EXPECT_TRUE (sharing.modes.empty()) << "no audio replaced";
        if (dialog != nullptr)
        {
            EXPECT_FALSE (dialog->getRecording()->getArtworkFile (false).existsAsFile());
        }
    }
}

TEST (RecordDetails, ThePreviewWidgetsDriveThePreviewPad)
{
    control::ControlCenter centre;
    RecordRig rig;
    torvane_program::AliasRegistry aliases;
    // The translator has to know the pad before the dialog is built, because the dialog's widgets
    // name their controls by address.
    aliases.registerControllable (*rig.preview);
    centre.setRootControllable (rig.preview.get());
    // The layout manager is shared by the whole program and outlives the local aliases, so the
    // pointer set here is taken back at the end.
    auto* manager = maquillage::LayoutManager::getInstance();
    manager->setAliasTranslator (&aliases);

    // The widgets' clicks reach the preview pad through the program's action manager.
    maquillage::GuiActionManager actions;
    maquillage::GuiActionManager::setInstance (&actions);
    actions.setAliasTranslator (&aliases);
    {
        auto dialog = rig.open();
        auto& play = rig.child<ButtonNode> (*dialog, "playButton").getWidget();
        // The dialog's file reaches the preview pad first (its reader is made on another thread).
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return !rig.preview->isMediaLoading() && rig.processor.getMediaSource() != nullptr; }));
        // The button does not touch the pad directly: its action goes through the manager to the
        // control at its address, so the effect is awaited.
        play.triggerClick();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.preview->isFreePlaying(); }));
        play.triggerClick();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !rig.preview->isFreePlaying(); }));
    }
    // The dialog has already gone at this point, so no widget can still need a translation when
    // the pointers to the local objects are cleared.
    actions.setAliasTranslator (nullptr);
    manager->setAliasTranslator (nullptr);
    centre.setRootControllable (nullptr);
}

TEST (RecordDetails, TheInstalledMovieViewPlaysAVideoRecording)
{
    RecordRig rig (true, "Set one.mov");
    // Overwrites the rig's WAV data with a real clip of 2 seconds, which has to happen before the
    // dialog opens the file.
    ASSERT_TRUE (movie_testing::makeMovieClip (rig.media, "blue", 2.0));
    // Takes the place of the factory that the rig has just set, so it must come after the rig and
    // before the dialog.
    torvane_engine::RecordMovieComponent::install();
    auto dialog = rig.open();
    // Gives the dialog a native window without a frame, so the movie view is part of a window
    // while it plays.
    dialog->addToDesktop (0);

    auto* movie = dynamic_cast<torvane_engine::RecordMovieComponent*> (dialog->findChildWithID ("movie"));
    ASSERT_NE (movie, nullptr);
    EXPECT_EQ (movie->getMovie().getCurrentMoviePath(), rig.media);
    EXPECT_TRUE (waitUntil ([&] { return movie->getLengthInSeconds() == 2.0; })); // opened on its thread

    auto& play = rig.child<ButtonNode> (*dialog, "playButton").getWidget();
    auto& slider = rig.child<SliderNode> (*dialog, "progressSlider").getWidget();
    play.triggerClick();
    // Here the real movie reports its own state and position. A slider value above 0.1 means that
    // more than 0.2 of the 2 seconds have played.
    EXPECT_TRUE (waitUntil ([&] { return play.getToggleState() && slider.getValue() > 0.1; }));
    EXPECT_TRUE (movie->isPlaying());
    // The length comes from the opened clip and not from the stored duration, which would read
    // 1:05.
    EXPECT_EQ (rig.child<BlockNode> (*dialog, "lengthText").getWidget().getText(), "0:02");

    play.triggerClick();
    EXPECT_TRUE (waitUntil ([&] { return !play.getToggleState(); }));
    EXPECT_FALSE (movie->isPlaying());
    // Stopping goes back to the start, so the next click plays the clip from the beginning and
    // does not resume it.
    EXPECT_EQ (movie->getMovie().getPosition(), 0.0);

    RecordMovieView::setFactory ({});
}

} // namespace record_details_test

#include "application/BuiltInSkin.h"
#include "application/SkinResources.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinManager.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/touchbar/TouchbarButton.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableProgressComponent.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/MethodInputControl.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/pads/PadTimeline.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionProcessorRig.h"
#include "librarywindows/ComponentTypes.h"
#include "librarywindows/DatabaseColumnNavigationComponent.h"
#include "librarywindows/FakeLayoutComponent.h"
#include "librarywindows/tests/support/BrowserTestSupport.h"
#include "program/AliasRegistry.h"

#include "foundation/vice/HeavyWeightWindowComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace built_in_skin_test
{

using maquillage::LayoutManager;
using maquillage::SkinManager;
using skin_testing::SkinSettingsProvider;

/** A pad as the engine addresses it (by default the grid's first), with its state and what it holds. */
class FirstPad : public control::Controlled
{
public:
    explicit FirstPad (int family = 6, const char* name = "PadColumn1")
    {
        using Direction = control::ControlInfo::Direction;
        setAddress (family, 1, name);
        addControl (new control::LogicMethodValueControl<FirstPad> (this, &FirstPad::isOn, &FirstPad::setOn),
                    27, "State", "State", Direction::inOut);
        addControl (new control::StringMethodValueControl<FirstPad> (this, &FirstPad::getMediaId,
                                                                     &FirstPad::setMediaId),
                    2, "MediaId", "Media ID", Direction::inOut);
        addControl (new control::IntegerMethodOutputControl<FirstPad> (this, &FirstPad::getPadState), 29,
                    "PadState", "PadState", Direction::out);
        addControl (new control::IntegerMethodOutputControl<FirstPad> (this, &FirstPad::getPadColorState), 30,
                    "PadColorState", "PadColorState", Direction::out);
        addControl (new control::NormalMethodOutputControl<FirstPad> (this, &FirstPad::getProgress), 41,
                    "MediaProgress", "MediaProgress", Direction::out);
        addControl (new control::NormalMethodOutputControl<FirstPad> (this, &FirstPad::getRecordProgress), 79,
                    "RecordProgress", "RecordProgress", Direction::out);
        // Only the focused pad's: which pad it follows, the column in the high 16 bits and the row below.
        addControl (
            new control::IntegerMethodValueControl<FirstPad> (this, &FirstPad::getFocus, &FirstPad::setFocus),
            115, "Focus", "Focused Pad", Direction::inOut);
        // The settings the pad editor sets.
        addControl (new control::IntegerMethodValueControl<FirstPad> (this, &FirstPad::getPlayMode,
                                                                      &FirstPad::setPlayMode),
                    40, "PlayModeId", "Play Mode Id", Direction::inOut);
        addControl (new control::IntegerMethodValueControl<FirstPad> (this, &FirstPad::getTranspose,
                                                                      &FirstPad::setTranspose),
                    70, "Transpose", "Transpose In Semitones", Direction::inOut);
        addControl (
            new control::NormalMethodValueControl<FirstPad> (this, &FirstPad::getGain, &FirstPad::setGain),
            64, "Gain", "Gain", Direction::inOut);
        addControl (new control::NormalMethodValueControl<FirstPad> (this, &FirstPad::getPanning,
                                                                     &FirstPad::setPanning),
                    67, "Panning", "Panning", Direction::inOut);
        // A generator's shader inputs: what the shader declares, a number as input 1 and a flag as input 2.
        addControl (new control::StringMethodValueControl<FirstPad> (this, &FirstPad::getDeclared,
                                                                     &FirstPad::setDeclared),
                    106, "DeclareISFControls", "DeclareISFControls", Direction::out);
        addControl (new control::NormalMethodValueControl<FirstPad> (this, &FirstPad::getShaderNumber,
                                                                     &FirstPad::setShaderNumber),
                    107, "VideoISFFloatControl1", "Video ISF Float Control 1", Direction::inOut);
        addControl (new control::LogicMethodValueControl<FirstPad> (this, &FirstPad::getShaderFlag,
                                                                    &FirstPad::setShaderFlag),
                    110, "VideoISFBoolControl2", "Video ISF Bool Control 2", Direction::inOut);
    }

    juce::String getDeclared() const
    {
        const std::lock_guard held (mediaLock);
        return declared;
    }
    void setDeclared (const juce::String& text)
    {
        const std::lock_guard held (mediaLock);
        declared = text;
    }
    double getShaderNumber() const { return shaderNumber.load(); }
    void setShaderNumber (double value) { shaderNumber = value; }
    bool getShaderFlag() const { return shaderFlag.load(); }
    void setShaderFlag (bool value) { shaderFlag = value; }

    juce::String declared = "[]";          // "DeclareISFControls", as the pad posts it
    std::atomic<double> shaderNumber{0.0}; // "VideoISFFloatControl1"
    std::atomic<bool> shaderFlag{false};   // "VideoISFBoolControl2"

    // The pad editor's settings, written on the thread of the skin's commands.
    int getPlayMode() const { return playMode.load(); }
    void setPlayMode (int mode) { playMode = mode; }
    int getTranspose() const { return transpose.load(); }
    void setTranspose (int semitones) { transpose = semitones; }
    double getGain() const { return gain.load(); }
    void setGain (double value) { gain = value; }
    double getPanning() const { return panning.load(); }
    void setPanning (double value) { panning = value; }

    std::atomic<int> playMode{0}, transpose{0};  // "PlayModeId" (0 loop, 1 once, 2 gate), "Transpose"
    std::atomic<double> gain{0.5}, panning{0.5}; // "Gain", "Panning"

    // The skin's scripts read and write the media on their own thread, the test on the message thread.
    juce::String getMediaId() const
    {
        const std::lock_guard held (mediaLock);
        ++mediaIdReads;
        return mediaId;
    }
    void setMediaId (const juce::String& text)
    {
        const std::lock_guard held (mediaLock);
        mediaId = text;
        loads.add (text);
    }

    /** Holds the media text ("" empty) without counting it as a load. */
    void hold (const juce::String& text)
    {
        const std::lock_guard held (mediaLock);
        mediaId = text;
    }
    /** Every media text written, in order. */
    juce::StringArray loadsSoFar() const
    {
        const std::lock_guard held (mediaLock);
        return loads;
    }
    int mediaIdReadCount() const
    {
        const std::lock_guard held (mediaLock);
        return mediaIdReads;
    }

    int getPadState() const { return padState; }

    int padState = 0; // "PadState": 0 empty, 1 loaded, 2 waiting for the grid, 3 playing

    int getPadColorState() const { return padColorState; }

    int padColorState = 0; // "PadColorState": 0 empty, 1 playing or without a column, else colour id + 2

    double getProgress() const { return progress; }

    double progress = 0.0; // "MediaProgress": how far the media has played, 0 to 1

    double getRecordProgress() const { return recordProgress; }

    double recordProgress = 0.0; // "RecordProgress": above 0 while the pad records

    int getFocus() const { return focus.load(); }
    void setFocus (int packed) { focus = packed; }

    std::atomic<int> focus{0}; // "Focus", written by the skin's scripts on their own thread

    bool isOn() const { return on; }
    void setOn (bool shouldBeOn)
    {
        on = shouldBeOn;
        sent.push_back (shouldBeOn);
    }

    bool on = false;
    std::vector<bool> sent; // every value written, in order

private:
    mutable std::mutex mediaLock;
    juce::String mediaId;    // "" while the pad is empty
    juce::StringArray loads; // every media text written, in order
    mutable int mediaIdReads = 0;
};

/** The library's collection as the skin addresses it ("Collection", family 29): the recordings whose
    details it was asked to show. */
class Collection : public control::Controlled
{
public:
    Collection()
    {
        setAddress (29, 1, "Collection");
        addControl (new control::StringMethodInputControl<Collection> (this, &Collection::showRecordDetails),
                    3, "ShowRecordDetails", "Show Record Details", control::ControlInfo::Direction::in);
        addControl (new control::TriggerMethodInputControl<Collection> (this, &Collection::showNewPackDialog),
                    5, "ShowNewPackDialog", "Show New Pack Dialog", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::exportPack), 9,
                    "ExportPack", "Export Pack", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::deletePack), 6,
                    "DeletePack", "Delete Pack", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::duplicatePack), 7,
                    "DuplicatePack", "Duplicate Pack", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::resetPack), 8,
                    "ResetPack", "Reset Pack", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::deleteTrack), 10,
                    "DeleteSampleTrack", "Delete Sample Track", control::ControlInfo::Direction::in);
        addControl (new control::IntegerMethodInputControl<Collection> (this, &Collection::deleteRecording),
                    12, "DeleteSessionRecorging", "Delete Session Recorging",
                    control::ControlInfo::Direction::in);
    }

    void showNewPackDialog() { request ("new pack"); }
    void exportPack (int pack) { request ("export " + juce::String (pack)); }
    void deletePack (int pack) { request ("delete " + juce::String (pack)); }
    void duplicatePack (int pack) { request ("duplicate " + juce::String (pack)); }
    void resetPack (int pack) { request ("reset " + juce::String (pack)); }
    void deleteTrack (int track) { request ("delete track " + juce::String (track)); }
    void deleteRecording (int recording) { request ("delete take " + juce::String (recording)); }

    // The skin's scripts send on their own thread.
    void showRecordDetails (const juce::String& recording)
    {
        const std::lock_guard held (lock);
        shown.add (recording);
    }
    juce::StringArray shownSoFar() const
    {
        const std::lock_guard held (lock);
        return shown;
    }
    /** The pack requests received, in order ("new pack", "export <id>", "delete <id>", ...). */
    juce::StringArray requestsSoFar() const
    {
        const std::lock_guard held (lock);
        return requests;
    }

private:
    void request (const juce::String& what)
    {
        const std::lock_guard held (lock);
        requests.add (what);
    }

    mutable std::mutex lock;
    juce::StringArray shown, requests;
};

/** The session's beat clock as the skin addresses it ("BeatClock", family 28): its tempo. */
class Clock : public control::Controlled
{
public:
    Clock()
    {
        setAddress (28, 1, "BeatClock");
        addControl (new control::RealMethodValueControl<Clock> (this, &Clock::getBpm, &Clock::setBpm), 5,
                    "BPM", "BPM", control::ControlInfo::Direction::inOut);
    }

    double getBpm() const { return bpm.load(); }
    void setBpm (double newBpm) { bpm = newBpm; }

    std::atomic<double> bpm{120.0}; // written by the skin's scripts on their own thread
};

/** The session's master and first column as the engine publishes them to the skin, over a session
    processor playing a sine on the first pad of the first column, and meters whose level a test sets. */
class Mixer
{
public:
    static constexpr int kBlock = 256;

    /** The session's controls ("Session", family 1). */
    struct Master : control::Controlled
    {
        explicit Master (Mixer& m) : mixer (m)
        {
            using Self = Master;
            using Direction = control::ControlInfo::Direction;
            setAddress (1, 1, "Session");
            addControl (
                new control::NormalMethodValueControl<Self> (this, &Self::getVolume, &Self::setVolume), 13,
                "MasterVolume", "Master Volume", Direction::inOut);
            addControl (new control::NormalMethodOutputControl<Self> (this, &Self::getLevel), 20,
                        "MasterVuMeterLeft", "Master VuMeter Left", Direction::out);
            addControl (new control::NormalMethodOutputControl<Self> (this, &Self::getLevel), 21,
                        "MasterVuMeterRight", "Master VuMeter Right", Direction::out);
            addControl (
                new control::IntegerMethodValueControl<Self> (this, &Self::getPackId, &Self::openPack), 3,
                "SamplePackId", "Sample Pack Id", Direction::inOut);
            addControl (new control::TriggerMethodInputControl<Self> (this, &Self::showPackDetails), 9,
                        "ShowPackDetails", "Show Pack Details", Direction::in);
            addControl (new control::StringMethodOutputControl<Self> (this, &Self::getPackName), 4,
                        "SamplePackName", "Sample Pack Name", Direction::out);
            addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getColumnCount), 10,
                        "ColumnCount", "Column Count", Direction::out);
            addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getRowCount), 11,
                        "RowCount", "Row Count", Direction::out);
            addControl (new control::LogicMethodValueControl<Self> (this, &Self::isLinkOn, &Self::setLinkOn),
                        26, "AbletonLink", "Ableton Link", Direction::inOut);
            addControl (new control::LogicMethodValueControl<Self> (this, &Self::isAutopilotOn,
                                                                    &Self::setAutopilotOn),
                        27, "StartStopAutopilot", "Start/Stop Autopilot", Direction::inOut);
            addControl (new control::LogicMethodValueControl<Self> (this, &Self::isMetronomeOn,
                                                                    &Self::setMetronomeOn),
                        31, "Metronome", "Start/Stop Metronome", Direction::inOut);
        }
        // The pack's grid: the whole window's unless a test makes it smaller (read on the scripts' thread).
        int getColumnCount() const { return columns.load(); }
        int getRowCount() const { return rows.load(); }
        std::atomic<int> columns{8}, rows{8};
        int getPackId() const { return 1; }
        // The packs the skin's scripts asked the session to open, on their own thread.
        void openPack (int id)
        {
            const std::lock_guard held (packLock);
            opened.push_back (id);
        }
        std::vector<int> openedSoFar() const
        {
            const std::lock_guard held (packLock);
            return opened;
        }
        void showPackDetails() { ++detailsShown; }
        mutable std::mutex packLock;
        std::vector<int> opened;
        std::atomic<int> detailsShown{0};
        juce::String getPackName() const { return "First Pack"; }
        double getVolume() const { return mixer.processor->getVolume(); }
        void setVolume (double v) { mixer.processor->setVolume ((float)v); }
        double getLevel() const { return mixer.level; }
        // The session's switches, written by the skin's scripts on their own thread.
        bool isLinkOn() const { return link.load(); }
        void setLinkOn (bool on) { link = on; }
        bool isAutopilotOn() const { return autopilot.load(); }
        void setAutopilotOn (bool on) { autopilot = on; }
        bool isMetronomeOn() const { return metronome.load(); }
        void setMetronomeOn (bool on) { metronome = on; }
        std::atomic<bool> link{false}, autopilot{false}, metronome{false};
        Mixer& mixer;
    };

    /** The first column's controls ("Column", family 2, device 1). */
    struct Column : control::Controlled
    {
        explicit Column (Mixer& m) : mixer (m)
        {
            using Self = Column;
            using Direction = control::ControlInfo::Direction;
            setAddress (2, 1, "Column");
            addControl (
                new control::NormalMethodValueControl<Self> (this, &Self::getVolume, &Self::setVolume), 1,
                "ColumnVolume", "Column Volume", Direction::inOut);
            addControl (new control::NormalMethodOutputControl<Self> (this, &Self::getLevel), 8,
                        "ColumnVuMeter", "Column VuMeter", Direction::out);
            // The column pane's: its bands, its solo and its filter.
            addControl (new control::NormalMethodValueControl<Self> (this, &Self::getBass, &Self::setBass), 3,
                        "ColumnEqBass", "Column Eq Bass", Direction::inOut);
            addControl (new control::NormalMethodValueControl<Self> (this, &Self::getMid, &Self::setMid), 4,
                        "ColumnEqMid", "Column Eq Mid", Direction::inOut);
            addControl (
                new control::NormalMethodValueControl<Self> (this, &Self::getTreble, &Self::setTreble), 5,
                "ColumnEqTreb", "Column Eq Treb", Direction::inOut);
            addControl (new control::LogicMethodValueControl<Self> (this, &Self::isSolo, &Self::setSolo), 7,
                        "ColumnSolo", "Column Solo", Direction::inOut);
            addControl (
                new control::NormalMethodValueControl<Self> (this, &Self::getFilter, &Self::setFilter), 9,
                "BiFilter", "BiFilter", Direction::inOut);
        }
        double getBass() const { return bass.load(); }
        void setBass (double v) { bass = v; }
        double getMid() const { return mid.load(); }
        void setMid (double v) { mid = v; }
        double getTreble() const { return treble.load(); }
        void setTreble (double v) { treble = v; }
        bool isSolo() const { return solo.load(); }
        void setSolo (bool on) { solo = on; }
        double getFilter() const { return filter.load(); }
        void setFilter (double v) { filter = v; }
        std::atomic<double> bass{0.5}, mid{0.5}, treble{0.5}, filter{0.5}; // written on the skin's threads
        std::atomic<bool> solo{false};
        double getVolume() const { return mixer.processor->getGroupProcessor (0)->getVolume(); }
        void setVolume (double v) { mixer.processor->getGroupProcessor (0)->setVolume ((float)v); }
        double getLevel() const { return mixer.level; }
        Mixer& mixer;
    };

    Mixer()
    {
        processor = session_rig::makeSessionProcessor (context, 1.0f, 0.1f);
        processor->prepareToPlay (44100.0, kBlock);
        processor->getGroupProcessor (0)->getPadProcessor (0)->setMediaSource (
            pad_test::makeFunctionMedia (pad_test::padSine (441.0), 4 * 22050), 4, 120.0);
        processor->requestPadPlay (0, 0, true);
    }

    ~Mixer() { processor->releaseResources(); }

    /** The peak of the output once the gains have settled. */
    float renderedPeak()
    {
        juce::AudioBuffer<float> block (2, kBlock);
        juce::MidiBuffer midi;

        for (int b = 0; b < 40; ++b)
        {
            block.clear();
            processor->processBlock (block, midi);
        }

        return block.getMagnitude (0, 0, kBlock);
    }

    session_rig::ProcessorContext context;
    std::unique_ptr<torvane_engine::SessionAudioProcessor> processor;
    std::atomic<double> level{0.0};
    Master master{*this};
    Column column{*this};
};

/** The General page's "Display Ableton Link button", as the program declares it, which the skin's
    scripts read. */
class LinkButtonSetting : public settings::SettingsProvider
{
public:
    static constexpr int kId = static_cast<int> (0xff02002fu);

    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (kId); }
    void declareSetting (int, settings::Setting& setting) const override
    {
        setting.declare ("Display Ableton Link button", settings::PropertyValue (false));
    }
};

/** The program editor's start-up of the skin in a main window of the minimum size, with the built-in skin
    as the default one; the Ableton Link button is asked for when linkButtonShown is set. */
struct LoadedSkin
{
    explicit LoadedSkin (bool linkButtonShown = false)
    {
        settings.manager->addProvider (linkSetting);
        settings.manager->setValue (LinkButtonSetting::kId, settings::PropertyValue (linkButtonShown));

        pad.setNextControllable (&mixer.master);
        mixer.master.setNextControllable (&mixer.column);
        mixer.column.setNextControllable (&focused);
        focused.setNextControllable (&collection);
        collection.setNextControllable (&clock);
        centre.registerRootControllable (pad);

        for (control::Controlled* controlled :
             {(control::Controlled*)&pad, (control::Controlled*)&mixer.master,
              (control::Controlled*)&mixer.column, (control::Controlled*)&focused,
              (control::Controlled*)&collection, (control::Controlled*)&clock})
        {
            if (controlled != &pad)
                centre.registerControllable (*controlled);
            aliases.registerControllable (*controlled);
        }

        window.setUsingNativeTitleBar (true);
        window.setSize (800, 500);
        layout = LayoutManager::getInstance();
        torvane_program::registerBuiltInSkinWidgetTypes (layout->getComponentFactory());
        samples::registerComponentTypes();
        layout->initialise (&window, settings.manager.get(), SkinSettingsProvider::kInternalSettingsId,
                            SkinSettingsProvider::kDataSourcesSettingsId, false, true);
        layout->setAliasTranslator (&aliases);
        layout->animationsEnabled = false;
        auto* skins = SkinManager::getInstance();
        skins->setDefaultSkinSource (torvane_program::createBuiltInSkinSource());
        skins->useDefaultSkin();
        loaded = skins->loadCurrentSkin();
        layout->animationsEnabled = true;
    }

    ~LoadedSkin()
    {
        LayoutManager::deleteInstance();
        SkinManager::deleteInstance();
    }

    maquillage::LayoutComponent* node (const juce::String& id) const
    {
        auto found = layout->getComponentsById (id);
        return found.isEmpty() ? nullptr : found.getFirst();
    }

    /** Sends the window's peer a mouse event at the centre of the shown component, as the display does:
        a press with a button held, a release without. */
    void mouseAt (juce::Component& shown, juce::ModifierKeys mods)
    {
        auto* peer = window.getPeer();
        const auto at = peer->globalToLocal (shown.getScreenBounds().getCentre().toFloat());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** A click at the centre of the shown component: a press and a release. */
    void click (juce::Component& shown)
    {
        mouseAt (shown, juce::ModifierKeys::leftButtonModifier);
        mouseAt (shown, juce::ModifierKeys());
    }

    /** The widget of the node with the id once the layout shows it with a size; null when it has none. */
    juce::Component* shownWidget (const juce::String& id)
    {
        auto* shown = node (id);
        auto* widget = shown != nullptr ? shown->getComponent() : nullptr;
        return widget != nullptr &&
                       testing_support::waitUntil (
                           [widget] { return widget->isShowing() && !widget->getBounds().isEmpty(); })
                   ? widget
                   : nullptr;
    }

    /** Whether the component lies wholly inside the window. */
    bool insideTheWindow (juce::Component& shown)
    {
        return window.getLocalBounds().contains (window.getLocalArea (&shown, shown.getLocalBounds()));
    }

    control::ControlCenter centre;
    FirstPad pad;
    FirstPad focused{5, "FocusedPad"};
    Mixer mixer;
    Collection collection;
    Clock clock;
    torvane_program::AliasRegistry aliases;
    LinkButtonSetting linkSetting; // outlives the manager that reads it
    skin_testing::TemporarySkinSettings settings;
    juce::DocumentWindow window{"main", juce::Colours::black, juce::DocumentWindow::allButtons, true};
    LayoutManager* layout = nullptr;
    bool loaded = false;
};

/** The console's lines written in the error colour. */
juce::StringArray errorLines()
{
    juce::StringArray errors;
    auto* console = maquillage::DeveloperConsole::getInstanceWithoutCreating();

    if (console == nullptr)
        return errors;

    juce::StringArray lines;
    lines.addLines (console->getText());
    const auto red = maquillage::DeveloperConsole::colourOfLevel (4);

    for (int i = 0; i < lines.size(); ++i)
        if (red.has_value() && console->getLineColour (i) == *red)
            errors.add (lines[i]);

    return errors;
}

TEST (BuiltInSkin, LoadsThroughTheSkinManagerWithoutAnErrorAndFitsTheSmallestWindow)
{
    if (auto* console = maquillage::DeveloperConsole::getInstance())
        console->clear();

    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    ASSERT_NE (skin.layout->getGuiActionManager(), nullptr);
    ASSERT_TRUE (skin.layout->getGuiActionManager()->waitUntilIdle (5000));
    testing_support::drainMessages();
    EXPECT_EQ (errorLines().joinIntoString ("\n"), "") << "no line of the skin log at level 4";
    EXPECT_FALSE (
        maquillage::DeveloperConsole::getInstance()->getText().contains ("Using unknown style class"))
        << maquillage::DeveloperConsole::getInstance()->getText();

    auto* body = skin.layout->getBodyComponent();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 800, 500));

    juce::StringArray ids ("play", "stop", "record", "tempo", "tempoUp", "tempoDown", "tap", "metronome",
                           "allStop", "autopilot", "preferences", "about", "masterVolume", "paneLibrary",
                           "tabLibrary", "tabEdit", "masterVuMeterLeft", "masterVuMeterRight");
    for (int column = 1; column <= 8; ++column)
    {
        for (auto* control : {"mute_", "stopColumn_", "volume_", "vumeter_"})
            ids.add (control + juce::String (column));

        for (int row = 1; row <= 8; ++row)
            ids.add ("pad_" + juce::String (column) + "_" + juce::String (row));
    }

    for (auto& id : ids)
    {
        SCOPED_TRACE (id);
        auto* shown = skin.node (id);
        ASSERT_NE (shown, nullptr);
        const auto area = body->getLocalArea (shown, shown->getLocalBounds());
        EXPECT_FALSE (area.isEmpty());
        EXPECT_TRUE (body->getLocalBounds().contains (area)) << area.toString();

        if (id.contains ("umeter"))
        {
            EXPECT_NE (dynamic_cast<maquillage::StylableProgressComponent*> (shown->getComponent()), nullptr);
        }
    }

    // The video outputs are native views that the engine's video object can draw into.
    for (auto* id : {"videoMaster", "videoMasterPreview"})
    {
        SCOPED_TRACE (id);
        auto* output = skin.node (id);
        ASSERT_NE (output, nullptr);
        EXPECT_NE (dynamic_cast<vice::HeavyWeightWindowComponent*> (output->getComponent()), nullptr);
    }

    // The skin's definitions reach the catalogue, as the look-and-feel document gives them.
    EXPECT_EQ (maquillage::LookAndFeelCatalog::getInstance().getDefinedColour (
                   "lookAndFeel", "colorDefinitions:backgroundColorBrighter"),
               juce::Colour (0xff222529).brighter (0.2f));

    if (const auto path = juce::SystemStats::getEnvironmentVariable ("SELKIRT_SKIN_SCREENSHOT", {});
        path.isNotEmpty())
    {
        juce::File file (path);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (body->createComponentSnapshot (body->getLocalBounds()),
                                                   out);
    }
}

TEST (BuiltInSkin, TheTouchBarDocumentsMakeOneBarOfEachNameOnceTheWindowShowsWithPlayModeShown)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* bars = skin.layout->getTouchbarManager();
    ASSERT_NE (bars, nullptr);
    EXPECT_EQ (bars->getNumTouchbars(), 0) << "the documents wait for the window's peer";
    EXPECT_EQ (bars->getPendingDocuments().size(), 6);

    skin.window.setVisible (true);
    ASSERT_TRUE (bars->hasPeer());
    juce::StringArray names;

    for (int i = 0; i < bars->getNumTouchbars(); ++i)
        names.add (bars->getTouchbar (i)->getName());

    // This edition has the video feature: the video tuning document stands in for the audio one.
    EXPECT_EQ (names, juce::StringArray ({"touchbar_info", "touchbar_playmode", "touchbar_tune",
                                          "touchbar_wave", "touchbar_recording"}));
    EXPECT_EQ (bars->getActiveTouchbar(), "touchbar_playmode");
    EXPECT_NE (skin.node ("tbVideoHueSlider"), nullptr);
    EXPECT_EQ (skin.node ("tbReverse"), nullptr);

    auto* source = SkinManager::getInstance()->getSkinSource();
    int tuneDocuments = 0;

    for (auto* name : {"touchbar_tune.xml", "touchbar_tune_video.xml"})
        if (auto root = juce::parseXML (source->loadText (name)))
            tuneDocuments += root->getStringAttribute ("id") == "touchbar_tune" &&
                                     maquillage::isEnabledByFeatureAttributes (*root)
                                 ? 1
                                 : 0;

    EXPECT_EQ (tuneDocuments, 1) << "the two tuning documents exclude each other";

    // The page selector's buttons switch the bar through the skin's script.
    auto* playMode = bars->findTouchbar ("touchbar_playmode");
    auto* item = dynamic_cast<maquillage::headless::CustomItem*> (
        playMode->getDelegate()->makeItemForIdentifier (*playMode->makeTouchBar(), "tbPage_wave"));
    ASSERT_NE (item, nullptr);
    auto* page = dynamic_cast<maquillage::TouchbarButton*> (item->view.get());
    ASSERT_NE (page, nullptr);
    page->touch();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return bars->getActiveTouchbar() == "touchbar_wave"; }));
}

TEST (BuiltInSkin, APadPressesOnMouseDownAndReleasesOnMouseUpWhateverItShows)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    auto* shown = skin.node ("pad_1_1");
    ASSERT_NE (shown, nullptr);
    auto* button = dynamic_cast<maquillage::StylableImageButtonComponent*> (shown->getComponent());
    ASSERT_NE (button, nullptr);

    control::ControlAddress address;
    ASSERT_TRUE (skin.layout->translateAddress ("fam(PadColumn1)[0x1].State", address));
    // Loading resolves the node's alias text into the address it names.
    ASSERT_EQ (shown->getControlAddresses(), juce::StringArray (address.toString()));

    ASSERT_NE (skin.window.getPeer(), nullptr);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return button->isShowing() && !button->getBounds().isEmpty(); }));
    const auto send = [&] (juce::ModifierKeys mods) { skin.mouseAt (*button, mods); };

    // Each click is a press and a release, as a controller's pad sends them, whether the pad then plays
    // or the engine stopped it meanwhile (its State shown off): the pad's play mode decides.
    for (const bool shownOn : {false, true, false})
    {
        SCOPED_TRACE (shownOn ? "shown playing" : "shown stopped");
        skin.pad.on = shownOn;
        skin.pad.sent.clear();
        send (juce::ModifierKeys::leftButtonModifier);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.pad.sent.size() == 1; }));
        EXPECT_TRUE (skin.pad.sent.front()) << "a press on mouse-down";
        send (juce::ModifierKeys());
        ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.pad.sent.size() == 2; }));
        EXPECT_FALSE (skin.pad.sent.back()) << "a release on mouse-up";
    }
}

TEST (BuiltInSkin, AClickOnAPadsTileFocusesThatPadEmptyOrNot)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    ASSERT_NE (skin.window.getPeer(), nullptr);

    // The pad editor and the library's double-click act on the focused pad: a click is how a user picks it.
    for (const auto& [id, column, row] : {std::tuple{"pad_2_3", 2, 3}, std::tuple{"pad_1_1", 1, 1}})
    {
        SCOPED_TRACE (id);
        auto* shown = skin.node (id);
        ASSERT_NE (shown, nullptr);
        auto* button = shown->getComponent();
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return button->isShowing() && !button->getBounds().isEmpty(); }));
        skin.mouseAt (*button, juce::ModifierKeys::leftButtonModifier);
        skin.mouseAt (*button, juce::ModifierKeys());
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return skin.focused.focus.load() == column * 65536 + row; }))
            << skin.focused.focus.load();
    }
}

TEST (BuiltInSkin, ItsOnLoadRunsAndATabClickShowsItsPaneAndLightsItsTabThroughTheSkinsScript)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    ASSERT_NE (skin.window.getPeer(), nullptr);
    ASSERT_TRUE (skin.layout->getGuiActionManager()->waitUntilIdle (5000));
    EXPECT_EQ (skin.layout->executeScript ("selkirtInited()", "check", 0), "true") << "the body's onLoad ran";

    // Only the tab of the pane shown is lit: the library's at the start.
    const juce::StringArray tabs ("tabLibrary", "tabEdit", "tabFx");
    const auto onlyItsTabIsLit = [&] (const juce::String& lit)
    {
        for (auto& tab : tabs)
        {
            auto* shown = skin.node (tab);
            auto* button = shown != nullptr ? dynamic_cast<juce::Button*> (shown->getComponent()) : nullptr;
            if (button == nullptr || button->getToggleState() != (tab == lit))
                return false;
        }
        return true;
    };
    EXPECT_TRUE (testing_support::waitUntil ([&] { return onlyItsTabIsLit ("tabLibrary"); }));

    struct Case
    {
        const char* tab;
        const char* pane;
        const char* name; // the pane's name in the skin's script state
    };
    const Case cases[] = {
        {"tabEdit", "paneEdit", "edit"}, {"tabFx", "paneFx", "fx"}, {"tabLibrary", "paneLibrary", "library"}};
    const juce::StringArray panes ("paneLibrary", "paneEdit", "paneFx");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tab);
        auto* tab = skin.node (c.tab);
        ASSERT_NE (tab, nullptr);
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return tab->isShowing() && !tab->getBounds().isEmpty(); }));
        skin.mouseAt (*tab, juce::ModifierKeys::leftButtonModifier);
        skin.mouseAt (*tab, juce::ModifierKeys());

        const auto onlyItsPaneShows = [&]
        {
            for (auto& pane : panes)
                if (auto* shown = skin.node (pane);
                    shown == nullptr || shown->isVisible() != (pane == c.pane))
                    return false;
            return true;
        };
        EXPECT_TRUE (testing_support::waitUntil (onlyItsPaneShows, std::chrono::milliseconds (30000)));
        ASSERT_TRUE (skin.layout->getGuiActionManager()->waitUntilIdle (5000));
        EXPECT_EQ (skin.layout->executeScript ("selkirtState.pane", "check", 0), c.name)
            << "the click went through the skin's selectPane";
        EXPECT_TRUE (testing_support::waitUntil ([&] { return onlyItsTabIsLit (c.tab); }));
    }
}

/** Drags the slider's thumb from its centre by the given distance down the widget. */
void dragSlider (juce::Slider& slider, float distance)
{
    const auto from = slider.getLocalBounds().getCentre().toFloat();
    slider.mouseDown (skin_testing::mouseEventAt (slider, from));
    slider.mouseDrag (skin_testing::mouseEventAt (slider, from.translated (0.0f, distance)));
    slider.mouseUp (skin_testing::mouseEventAt (slider, from.translated (0.0f, distance)));
}

/** The faders the built-in skin shows, each with the engine's volume it sets. */
struct FaderCase
{
    const char* id;
    std::function<float (Mixer&)> volume;
};

const std::vector<FaderCase>& faderCases()
{
    static const std::vector<FaderCase> cases = {
        {"masterVolume", [] (Mixer& m) { return m.processor->getVolume(); }},
        {"volume_1", [] (Mixer& m) { return m.processor->getGroupProcessor (0)->getVolume(); }},
    };
    return cases;
}

/** Shows the skin's window and returns the slider of the fader with this id (null when there is none). */
juce::Slider* showFader (LoadedSkin& skin, const char* id)
{
    auto* shown = skin.node (id);
    skin.window.setVisible (true);
    return shown != nullptr ? dynamic_cast<juce::Slider*> (shown->getComponent()) : nullptr;
}

TEST (BuiltInSkin, DraggingAFaderSetsItsVolumeAndTheRenderedLevelFollows)
{
    for (const auto& c : faderCases())
    {
        SCOPED_TRACE (c.id);
        LoadedSkin skin;
        ASSERT_TRUE (skin.loaded);
        auto* slider = showFader (skin, c.id);
        ASSERT_NE (slider, nullptr);

        const auto before = c.volume (skin.mixer);
        const auto peakBefore = skin.mixer.renderedPeak();
        ASSERT_GT (peakBefore, 0.05f) << "the pad plays";

        // Down a quarter of the fader, then far past its top end, where it stops at full volume.
        for (const auto distance : {0.25f, -4.0f})
        {
            const auto previous = c.volume (skin.mixer);
            dragSlider (*slider, (float)slider->getHeight() * distance);
            const auto wanted = (float)slider->valueToProportionOfLength (slider->getValue());
            ASSERT_GT (std::abs (wanted - previous), 0.05f) << "the drag moved the thumb";
            EXPECT_TRUE (testing_support::waitUntil (
                [&] { return std::abs (c.volume (skin.mixer) - wanted) < 1e-4f; }))
                << "the control follows the fader: " << c.volume (skin.mixer) << " for " << wanted;
            EXPECT_NEAR (skin.mixer.renderedPeak() / peakBefore, wanted / before, 0.02f);

            if (distance < 0.0f)
            {
                EXPECT_EQ (wanted, 1.0f);
            }
        }
    }
}

TEST (BuiltInSkin, AWheelFloodOnAFaderStopsAtItsEndsAndTheEngineFollowsWithoutABacklog)
{
    for (const auto& c : faderCases())
    {
        SCOPED_TRACE (c.id);
        LoadedSkin skin;
        ASSERT_TRUE (skin.loaded);
        auto* slider = showFader (skin, c.id);
        ASSERT_NE (slider, nullptr);
        auto* peer = skin.window.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return slider->isShowing() && !slider->getBounds().isEmpty(); }));
        const auto at = peer->globalToLocal (slider->getScreenBounds().getCentre().toFloat());
        auto when = juce::Time::currentTimeMillis();

        // Far more turns than the fader's travel, down and then up, as a free-spinning wheel sends them
        // through the window.
        for (const auto& [step, end] : {std::pair{-1.0f, 0.0f}, {1.0f, 1.0f}})
        {
            SCOPED_TRACE (end);
            juce::MouseWheelDetails turn{};
            turn.deltaY = step;

            for (int i = 0; i < 20000; ++i)
                peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, ++when, turn);

            EXPECT_EQ ((float)slider->valueToProportionOfLength (slider->getValue()), end);
            ASSERT_TRUE (skin.layout->getGuiActionManager()->waitUntilIdle (10000))
                << "a backlog of commands";
            EXPECT_TRUE (testing_support::waitUntil ([&] { return c.volume (skin.mixer) == end; }))
                << c.volume (skin.mixer);
            const auto peak = skin.mixer.renderedPeak();
            if (end == 0.0f)
                EXPECT_EQ (peak, 0.0f);
            else
                EXPECT_GT (peak, 0.05f);
        }
    }
}

TEST (BuiltInSkin, TheMetersShowTheLevelTheEnginePostsAndClearAtSilence)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);

    const auto uniform = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != image.getPixelAt (0, 0))
                    return false;
        return true;
    };

    for (auto level : {0.8, 0.0})
    {
        skin.mixer.level = level;
        skin.mixer.master.sendAllStates();
        skin.mixer.column.sendAllStates();

        for (auto* id : {"masterVuMeterLeft", "masterVuMeterRight", "vumeter_1"})
        {
            SCOPED_TRACE (juce::String (id) + " at " + juce::String (level));
            auto* meter = skin.node (id);
            ASSERT_NE (meter, nullptr);
            EXPECT_TRUE (testing_support::waitUntil (
                [&]
                {
                    const auto shot = meter->createComponentSnapshot (meter->getLocalBounds(), true, 1.0f);
                    return uniform (shot) == (level == 0.0);
                }));
        }
    }
}

TEST (BuiltInSkin, ThePadEditorShowsAndSetsTheFocusedPadsPlayModeTranspositionGainAndPanning)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    skin.layout->executeScript ("selectPane('edit')", "check", 0);
    auto* mode = dynamic_cast<maquillage::StylableImageButtonComponent*> (skin.shownWidget ("editPlayMode"));
    auto* transpose =
        dynamic_cast<maquillage::StylableImageButtonComponent*> (skin.shownWidget ("editTranspose"));
    auto* gain = dynamic_cast<juce::Slider*> (skin.shownWidget ("editGain"));
    auto* panning = dynamic_cast<juce::Slider*> (skin.shownWidget ("editPan"));
    ASSERT_TRUE (mode != nullptr && transpose != nullptr && gain != nullptr && panning != nullptr);
    for (juce::Component* setting : {(juce::Component*)mode, (juce::Component*)transpose,
                                     (juce::Component*)gain, (juce::Component*)panning})
        EXPECT_TRUE (skin.insideTheWindow (*setting)) << setting->getName() << " in the smallest window";

    // The settings of the pad in focus, as it posts them.
    auto& focused = skin.focused;
    focused.playMode = 1;
    focused.transpose = -3;
    focused.gain = 0.25;
    focused.panning = 0.75;
    focused.sendAllStates();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return mode->getText() == "ONE SHOT"; }))
        << mode->getText();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return transpose->getText() == "-3"; }))
        << transpose->getText();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (gain->getValue() - 0.25) < 1e-3; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (panning->getValue() - 0.75) < 1e-3; }));

    // A choice from a chooser's menu, and a slider moved, set the pad.
    mode->setSelectedId (3, false);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return focused.playMode.load() == 2; })) << "gate";
    transpose->setSelectedId (13 + 7, false);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return focused.transpose.load() == 7; }));
    transpose->setSelectedId (1, false);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return focused.transpose.load() == -12; }));
    gain->setValue (0.8, juce::sendNotificationSync);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (focused.gain.load() - 0.8) < 1e-3; }));
    panning->setValue (0.1, juce::sendNotificationSync);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (focused.panning.load() - 0.1) < 1e-3; }));
}

TEST (BuiltInSkin, ThePadEditorShowsAGeneratorsShaderInputsAsItDeclaresThemAndSetsThem)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    skin.layout->executeScript ("selectPane('edit')", "check", 0);
    ASSERT_NE (skin.shownWidget ("editPan"), nullptr);
    auto& focused = skin.focused;
    const auto showing = [&] (const juce::String& id)
    {
        auto* shown = skin.node (id);
        return shown != nullptr && shown->getComponent() != nullptr && shown->getComponent()->isShowing();
    };
    const auto rowsShown = [&]
    {
        juce::StringArray shown;
        for (int n = 1; n <= 4; ++n)
            for (const char* kind : {"Float", "Bool"})
                if (const auto id = "editShader" + juce::String (kind) + "Row" + juce::String (n);
                    showing (id))
                    shown.add (id);
        return shown.joinIntoString (" ");
    };
    // What the pad posts when its shader declares its inputs: the declaration, then the inputs' values.
    const auto declare = [&] (const juce::String& declared)
    {
        focused.setDeclared (declared);
        skin.centre.postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, 5, 1, 0, 106),
            control::ControlValue (control::ControlValue::stringTag, declared)));
    };
    EXPECT_EQ (rowsShown(), "") << "before any shader";

    // A number, a flag and a colour: the pad has controls for the first two kinds only.
    focused.setShaderNumber (0.25);
    focused.setShaderFlag (true);
    declare ("[{\"type\": \"float\", \"name\": \"amount\", \"normalValue\": 0.5}, "
             "{\"type\": \"bool\", \"name\": \"invert\", \"normalValue\": false}, "
             "{\"type\": \"color\", \"name\": \"tint\", \"normalValue\": [1, 0, 0, 1]}]");
    focused.sendAllStates();
    auto* amount = dynamic_cast<juce::Slider*> (skin.shownWidget ("editShaderFloat1"));
    auto* invert =
        dynamic_cast<maquillage::StylableImageButtonComponent*> (skin.shownWidget ("editShaderBool2"));
    ASSERT_TRUE (amount != nullptr && invert != nullptr);
    EXPECT_EQ (rowsShown(), "editShaderFloatRow1 editShaderBoolRow2");
    EXPECT_EQ (skin.node ("editShaderFloatName1")->getText(), "AMOUNT");
    EXPECT_EQ (skin.node ("editShaderBoolName2")->getText(), "INVERT");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (amount->getValue() - 0.25) < 1e-3; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return invert->getToggleState(); }))
        << "the flag as posted";

    // The slider and the switch set the pad's inputs 1 and 2.
    amount->setValue (0.75, juce::sendNotificationSync);
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return std::abs (focused.shaderNumber.load() - 0.75) < 1e-3; }));
    skin.click (*invert);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !focused.shaderFlag.load(); }));

    // Another shader whose inputs come the other way round: each row shows the kind its input has; with
    // four, every row and the recording tools below them stay in the smallest window.
    declare ("[{\"type\": \"bool\", \"name\": \"a\"}, {\"type\": \"float\", \"name\": \"b\"}, "
             "{\"type\": \"float\", \"name\": \"c\"}, {\"type\": \"bool\", \"name\": \"d\"}]");
    EXPECT_TRUE (testing_support::waitUntil (
        [&] {
            return rowsShown() ==
                   "editShaderBoolRow1 editShaderFloatRow2 editShaderFloatRow3 editShaderBoolRow4";
        }))
        << rowsShown();
    for (const char* id :
         {"editShaderBool1", "editShaderFloat2", "editShaderFloat3", "editShaderBool4", "editRecord"})
    {
        auto* shown = skin.shownWidget (id);
        ASSERT_NE (shown, nullptr) << id;
        EXPECT_TRUE (skin.insideTheWindow (*shown)) << id << " in the smallest window";
    }

    // Another shader with none, and declarations that are no list, take the rows away.
    for (const char* declared : {"[]", "{\"type\": \"float\"", "7", ""})
    {
        declare ("[{\"type\": \"float\", \"name\": \"amount\", \"normalValue\": 0.5}]");
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rowsShown() == "editShaderFloatRow1"; }))
            << declared;
        declare (declared);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rowsShown().isEmpty(); })) << declared;
    }
}

TEST (BuiltInSkin, ADoubleClickOnTheTempoAsksForATempoAndSetsTheOneTyped)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    ASSERT_NE (skin.window.getPeer(), nullptr);
    auto* tempo = skin.shownWidget ("tempo");
    ASSERT_NE (tempo, nullptr);
    skin.clock.sendAllStates();
    auto* shown = skin.node ("tempo");
    ASSERT_TRUE (testing_support::waitUntil ([shown] { return shown->getText() == "120.0"; }))
        << shown->getText();

    // What is typed: a comma is a decimal point; what is no tempo sets nothing (the clock keeps a tempo it
    // is given within its range).
    const std::pair<const char*, double> typed[] = {{"132,5", 132.5}, {"95", 95.0},  {"", 95.0},
                                                    {"fast", 95.0},   {"-40", 95.0}, {"0", 95.0}};
    for (const auto& [text, expected] : typed)
    {
        SCOPED_TRACE (text);
        // Clicks closer than the double-click time to the last would count on from its double-click.
        juce::Thread::sleep (juce::MouseEvent::getDoubleClickTimeout() + 100);
        skin.mouseAt (*tempo, juce::ModifierKeys::leftButtonModifier);
        skin.mouseAt (*tempo, juce::ModifierKeys());
        skin.mouseAt (*tempo, juce::ModifierKeys::leftButtonModifier);
        skin.mouseAt (*tempo, juce::ModifierKeys());
        juce::AlertWindow* asked = nullptr;
        ASSERT_TRUE (testing_support::waitUntil (
            [&asked]
            {
                asked = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                return asked != nullptr;
            }));
        EXPECT_EQ (asked->getName(), "Tempo");
        auto* editor = asked->getTextEditor ("NameEditor");
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), shown->getText()) << "it starts from the tempo shown";
        editor->setText (text);
        asked->exitModalState (1);
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        EXPECT_TRUE (testing_support::waitUntil ([&] { return skin.clock.bpm.load() == expected; }))
            << skin.clock.bpm.load();
        skin.clock.sendAllStates();
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return shown->getText() == juce::String (expected, 1); }));
    }
}

TEST (BuiltInSkin, TheColumnPaneSetsAColumnsBandsSoloAndFilterAndShowsThemAsTheColumnPostsThem)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    skin.layout->executeScript ("selectPane('fx')", "check", 0);
    const auto slider = [&skin] (const char* id)
    { return dynamic_cast<juce::Slider*> (skin.shownWidget (id)); };
    auto* high = slider ("fxHigh_1");
    auto* mid = slider ("fxMid_1");
    auto* low = slider ("fxLow_1");
    auto* filter = slider ("fxFilter_1");
    auto* solo = skin.shownWidget ("fxSolo_1");
    ASSERT_TRUE (high != nullptr && mid != nullptr && low != nullptr && filter != nullptr && solo != nullptr)
        << "the first column's, from the start";
    for (juce::Component* setting : {(juce::Component*)high, (juce::Component*)filter, solo})
        EXPECT_TRUE (skin.insideTheWindow (*setting)) << setting->getName() << " in the smallest window";

    // What the column posts shows; what is moved reaches it.
    auto& column = skin.mixer.column;
    column.bass = 0.2;
    column.filter = 0.9;
    column.sendAllStates();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (low->getValue() - 0.2) < 1e-3; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (filter->getValue() - 0.9) < 1e-3; }));
    const std::pair<juce::Slider*, std::atomic<double>*> moved[] = {
        {high, &column.treble}, {mid, &column.mid}, {low, &column.bass}, {filter, &column.filter}};
    for (auto [shown, value] : moved)
    {
        shown->setValue (0.3, juce::sendNotificationSync);
        EXPECT_TRUE (testing_support::waitUntil ([value] { return std::abs (value->load() - 0.3) < 1e-3; }))
            << shown->getName();
    }
    skin.click (*solo);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return column.solo.load(); }));
    skin.click (*solo);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !column.solo.load(); }));

    // Another column's tab shows that column's settings in place of the first's.
    auto* tab = skin.shownWidget ("fxColumnTab_2");
    ASSERT_NE (tab, nullptr);
    skin.click (*tab);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !high->isShowing(); }));
    EXPECT_NE (skin.shownWidget ("fxHigh_2"), nullptr);
}

TEST (BuiltInSkin, TheLibraryPaneListsTheTypesAndTheChosenTypesTracksWithoutRawIds)
{
    browser_testing::OpenLibrary library;
    for (auto [name, type] : {std::pair{"Loop One", 1}, {"Hit One", 2}, {"Hit Two", 2}, {"Drum One", 3}})
        library.addTrack (name, type);

    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    auto* shown = skin.node ("libraryBrowser");
    ASSERT_NE (shown, nullptr);
    auto* browser = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (shown->getComponent());
    ASSERT_NE (browser, nullptr);
    ASSERT_EQ (browser->getNumColumns(), 2);

    const auto names = [browser] (int column)
    {
        auto* view = browser->getColumn (column)->view;
        juce::StringArray listed;
        for (int row = 0; row < view->getRowCount(); ++row)
            listed.add (view->getValue (row, "name"));
        return listed;
    };
    EXPECT_EQ (names (0), juce::StringArray ({"All types", "loop", "fx", "drum", "note"}));

    // The pane gives the browser room for its rows, and each list shows them.
    auto* body = skin.layout->getBodyComponent();
    const auto area = body->getLocalArea (shown, shown->getLocalBounds());
    EXPECT_GE (area.getHeight(), 200) << area.toString();
    auto& types = browser->getColumn (0)->listBox->getList();
    EXPECT_GE (types.getHeight(), 100);

    // Each row is drawn by the skin's row template, filled with the row's name.
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                auto* cell =
                    dynamic_cast<maquillage::LayoutComponent*> (types.getComponentForRowNumber (row));
                return cell != nullptr && cell->isVisible() && cell->getText() == names (0)[row];
            }))
            << "row " << row;
    }

    types.selectRow (2); // "fx"
    EXPECT_EQ (names (1), juce::StringArray ({"Hit One", "Hit Two"}));

    // The line above the library names the pack, never its raw id.
    skin.mixer.master.sendAllStates();
    auto* session = skin.node ("sessionInfo");
    ASSERT_NE (session, nullptr);
    EXPECT_TRUE (testing_support::waitUntil ([session] { return session->getText() == "First Pack"; }))
        << session->getText();
}

/** The built-in skin shown with the library's tracks listed ("All types" chosen), and the mouse moved through
    the window's peer as a user moves it. */
struct SkinWithTracks
{
    SkinWithTracks()
    {
        for (auto [name, type] : {std::pair{"Loop One", 1}, {"Hit One", 2}, {"Drum One", 3}})
            ids.add (juce::String (library.addTrack (name, type)));

        skin.window.setVisible (true);
        if (auto* shown = skin.node ("libraryBrowser"))
            browser = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (shown->getComponent());
    }

    /** Waits until every track row is drawn; the tracks list, or null. */
    juce::ListBox* shownTracks()
    {
        if (browser == nullptr || browser->getNumColumns() != 2 || skin.window.getPeer() == nullptr)
            return nullptr;

        browser->getColumn (0)->listBox->getList().selectRow (0);
        auto& tracks = browser->getColumn (1)->listBox->getList();
        const auto drawn = testing_support::waitUntil (
            [&]
            {
                for (int row = 0; row < ids.size(); ++row)
                {
                    auto* cell = tracks.getComponentForRowNumber (row);
                    if (cell == nullptr || !isUnderTheMouseAtItsCentre (*cell->getParentComponent()))
                        return false;
                }
                return true;
            });
        return drawn ? &tracks : nullptr;
    }

    /** Whether a mouse at the component's centre reaches it (the layout has placed it and nothing covers
        it). */
    bool isUnderTheMouseAtItsCentre (juce::Component& component)
    {
        auto& top = skin.window.getPeer()->getComponent();
        const auto at = top.getLocalPoint (&component, component.getLocalBounds().getCentre());
        auto* hit = top.getComponentAt (at);
        return component.isShowing() && hit != nullptr && (hit == &component || component.isParentOf (hit));
    }

    /** The track listed at the row, as the pads are told it. */
    juce::String mediaOfRow (int row)
    {
        auto* view = browser->getColumn (1)->view;
        return "sampleTracks:" + view->getValue (row, "id");
    }

    /** The mouse at the point of the window with the buttons given (none: released). */
    void mouseAt (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        skin.window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                                 juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation,
                                                 juce::Time::currentTimeMillis());
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return skin.window.getPeer()->globalToLocal (component.getScreenBounds().getCentre().toFloat());
    }

    /** Moves over the track's row and presses there (a press goes to what the mouse is over already). */
    juce::Point<float> pressOn (juce::ListBox& tracks, int row)
    {
        const auto at = centreOf (*tracks.getComponentForRowNumber (row));
        mouseAt (at, juce::ModifierKeys());
        mouseAt (at, juce::ModifierKeys::leftButtonModifier);
        return at;
    }

    /** Presses on the track's row, drags it in steps to the target's centre and lets go there. */
    void drag (juce::ListBox& tracks, int row, juce::Component& target)
    {
        const auto from = pressOn (tracks, row);
        const auto to = centreOf (target);

        for (int step = 1; step <= 10; ++step)
            mouseAt (from + (to - from) * ((float)step / 10.0f), juce::ModifierKeys::leftButtonModifier);
        mouseAt (to, juce::ModifierKeys());

        // The list starts no drag while its last one's picture is still on the way back.
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&tracks);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !container->isDragAndDropActive(); }));
    }

    /** Two clicks on the track's row. */
    void doubleClick (juce::ListBox& tracks, int row)
    {
        for (int click = 0; click < 2; ++click)
            mouseAt (pressOn (tracks, row), juce::ModifierKeys());
    }

    /** Whether the browser's first column lists that many rows, the last of them the name, drawn by the
       skin's row template where a mouse reaches it. */
    bool listsLast (samples::DatabaseColumnNavigationComponent& listing, int count, const juce::String& name)
    {
        auto* view = listing.getColumn (0)->view;
        auto& list = listing.getColumn (0)->listBox->getList();
        if (view->getRowCount() != count || view->getValue (count - 1, "name") != name)
            return false;
        auto* cell = dynamic_cast<maquillage::LayoutComponent*> (list.getComponentForRowNumber (count - 1));
        return cell != nullptr && cell->isShowing() && cell->getText() == name &&
               isUnderTheMouseAtItsCentre (*cell->getParentComponent());
    }

    browser_testing::OpenLibrary library;
    juce::StringArray ids;
    LoadedSkin skin;
    samples::DatabaseColumnNavigationComponent* browser = nullptr;
};

TEST (BuiltInSkin, ATrackDraggedOntoAnEmptyPadLoadsThereAndALoadedPadKeepsWhatItHolds)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    auto* tracks = shown.shownTracks();
    ASSERT_NE (tracks, nullptr);
    auto* pad = shown.skin.node ("pad_1_1");
    ASSERT_NE (pad, nullptr);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return shown.isUnderTheMouseAtItsCentre (*pad); }));

    // A loaded pad turns the drag down; the drop onto the emptied pad that follows loads that track alone.
    shown.skin.pad.hold ("sampleTracks:999");
    shown.drag (*tracks, 0, *pad);
    shown.skin.pad.hold ({});
    shown.drag (*tracks, 2, *pad);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !shown.skin.pad.loadsSoFar().isEmpty(); }));
    EXPECT_EQ (shown.skin.pad.loadsSoFar(), juce::StringArray (shown.mediaOfRow (2)));
}

TEST (BuiltInSkin, ATrackDoubleClickedLoadsOnThePadInFocusWhenThatPadIsEmpty)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    auto* tracks = shown.shownTracks();
    ASSERT_NE (tracks, nullptr);
    auto& focused = shown.skin.focused;

    shown.doubleClick (*tracks, 1);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !focused.loadsSoFar().isEmpty(); }));
    EXPECT_EQ (focused.loadsSoFar(), juce::StringArray (shown.mediaOfRow (1)));

    // The pad in focus now holds that track: another double-click leaves it alone once its script has read
    // it.
    const auto reads = focused.mediaIdReadCount();
    shown.doubleClick (*tracks, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return focused.mediaIdReadCount() > reads; }));
    EXPECT_EQ (focused.loadsSoFar(), juce::StringArray (shown.mediaOfRow (1)));
}

TEST (BuiltInSkin, OnlyTheTilesInsideThePacksGridTakeMediaAndTheOthersAreShownFaded)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    auto& skin = shown.skin;
    const auto script = [&] (const juce::String& code)
    { return skin.layout->executeScript (code, "check", 0); };
    // A tile outside the grid has the class and is drawn faded; one inside has neither.
    const auto shownOutside = [&] (const char* id, bool outside)
    {
        auto* node = skin.node (id);
        auto* tile = node != nullptr ? node->getComponent() : nullptr;
        return script ("hasClass('" + juce::String (id) + "', 'padOutsideGrid')") ==
                   (outside ? "true" : "false") &&
               tile != nullptr && (outside ? tile->getAlpha() < 0.5f : tile->getAlpha() == 1.0f);
    };
    const auto faded = [&] (const char* id) { return shownOutside (id, true); };
    const auto plain = [&] (const char* id) { return shownOutside (id, false); };

    // A pack of four by four in the window's eight by eight: a pad outside it cannot play.
    skin.mixer.master.columns = 4;
    skin.mixer.master.rows = 4;
    skin.mixer.master.sendAllStates();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return faded ("pad_5_1") && faded ("pad_1_5"); }));
    EXPECT_TRUE (plain ("pad_4_4"));
    EXPECT_TRUE (plain ("pad_1_1"));

    // Neither a drop nor a double-click loads a pad outside it.
    EXPECT_EQ (script ("selkirtPadTakesDrop(5, 1)('sampleTracks:12')"), "false");
    EXPECT_EQ (script ("selkirtPadTakesDrop(4, 4)('sampleTracks:12')"), "true");
    auto& focused = skin.focused;
    focused.setFocus (5 * 65536 + 1);
    script ("selkirtLoadOnFocusedPad(12)");
    focused.setFocus (1 * 65536 + 4);
    script ("selkirtLoadOnFocusedPad(13)");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !focused.loadsSoFar().isEmpty(); }));
    EXPECT_EQ (focused.loadsSoFar(), juce::StringArray ("sampleTracks:13"));

    // A pack with the whole grid shows every tile as it is.
    skin.mixer.master.columns = 8;
    skin.mixer.master.rows = 8;
    skin.mixer.master.sendAllStates();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return plain ("pad_5_1") && plain ("pad_1_5"); }));
}

TEST (BuiltInSkin, ATrackImportedWhileTheLibraryIsShownIsListedAndDrawn)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    auto* tracks = shown.shownTracks();
    ASSERT_NE (tracks, nullptr);

    // An import writes its rows from a job's thread.
    std::thread importJob ([&] { shown.library.addTrack ("Imported One", 2); });
    importJob.join();

    auto* view = shown.browser->getColumn (1)->view;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            for (int row = 0; row < view->getRowCount(); ++row)
                if (view->getValue (row, "name") == "Imported One")
                {
                    auto* cell =
                        dynamic_cast<maquillage::LayoutComponent*> (tracks->getComponentForRowNumber (row));
                    return cell != nullptr && cell->isShowing() && cell->getText() == "Imported One";
                }
            return false;
        }));
}

TEST (BuiltInSkin, TheLibrarysRowsSpanTheirListsAtEveryWindowSize)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    ASSERT_NE (shown.shownTracks(), nullptr);

    // The program's first window, a larger one, and back.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1600, 900}, {800, 500}})
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        shown.skin.window.setSize (width, height);

        for (int column = 0; column < 2; ++column)
        {
            auto& list = shown.browser->getColumn (column)->listBox->getList();
            EXPECT_TRUE (testing_support::waitUntil (
                [&]
                {
                    for (int row = 0; row < list.getModel()->getNumRows(); ++row)
                    {
                        auto* cell =
                            dynamic_cast<maquillage::LayoutComponent*> (list.getComponentForRowNumber (row));
                        if (cell == nullptr || cell->getWidth() <= 0 ||
                            cell->getWidth() != list.getVisibleRowWidth() || !cell->isShowing())
                            return false;
                    }
                    return true;
                }))
                << "column " << column;
        }
    }
}

TEST (BuiltInSkin, ATakeFiledWhileTheLibraryIsShownIsListedUnderTheRecordingsAndDrawn)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    ASSERT_NE (shown.shownTracks(), nullptr);
    auto* node = shown.skin.node ("recordingsBrowser");
    ASSERT_NE (node, nullptr);
    auto* recordings = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (node->getComponent());
    ASSERT_NE (recordings, nullptr);
    ASSERT_EQ (recordings->getNumColumns(), 1);

    // The session files a take once the recorder has finished it, with the columns it gives every take.
    library_testing::insertRow (*shown.library.database, "sessionRecordings",
                                {{"name", "First Pack"},
                                 {"bpm", 120.0},
                                 {"duration", 4000.0},
                                 {"size", 1000},
                                 {"filePath", "/takes/2026 December 30 - First Pack -  Video.webm"}});

    auto* view = recordings->getColumn (0)->view;
    auto& list = recordings->getColumn (0)->listBox->getList();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return shown.listsLast (*recordings, 1, "First Pack"); }));

    // A double-click on the take opens its details, where it plays back and is named and described.
    shown.doubleClick (list, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !shown.skin.collection.shownSoFar().isEmpty(); }));
    EXPECT_EQ (shown.skin.collection.shownSoFar(), juce::StringArray (view->getValue (0, "id")));

    // The library's own lists keep their room.
    EXPECT_NE (shown.shownTracks(), nullptr);
}

TEST (BuiltInSkin, ARowsCrossAtItsRightDeletesItsTrackOrItsTakeThroughTheCollection)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    auto* tracks = shown.shownTracks();
    ASSERT_NE (tracks, nullptr);
    library_testing::insertRow (*shown.library.database, "sessionRecordings",
                                {{"name", "First Pack"}, {"filePath", "/takes/First Pack.webm"}});
    auto* node = shown.skin.node ("recordingsBrowser");
    ASSERT_NE (node, nullptr);
    auto* recordings = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (node->getComponent());
    ASSERT_NE (recordings, nullptr);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return shown.listsLast (*recordings, 1, "First Pack"); }));
    auto& takes = recordings->getColumn (0)->listBox->getList();

    // The cross sits at the right end of its row, where the mouse reaches it, whatever width the row had
    // when it was built.
    const auto crossOf = [&shown] (juce::ListBox& list, int row) -> juce::Component*
    {
        auto* cell = list.getComponentForRowNumber (row);
        for (auto* child : cell != nullptr ? cell->getChildren() : juce::Array<juce::Component*>())
            if (auto* rowNode = dynamic_cast<maquillage::LayoutComponent*> (child))
                if (dynamic_cast<maquillage::StylableImageButtonComponent*> (rowNode->getComponent()) !=
                    nullptr)
                    return rowNode->getBounds().getRight() == cell->getWidth() &&
                                   shown.isUnderTheMouseAtItsCentre (*rowNode->getComponent())
                               ? rowNode->getComponent()
                               : nullptr;
        return nullptr;
    };
    auto& requests = shown.skin.collection;
    for (auto [list, row, said] :
         {std::tuple{tracks, 2, "delete track "}, std::tuple{&takes, 0, "delete take "}})
    {
        SCOPED_TRACE (said);
        juce::Component* cross = nullptr;
        ASSERT_TRUE (testing_support::waitUntil ([&] { return (cross = crossOf (*list, row)) != nullptr; }));
        const auto before = requests.requestsSoFar().size();
        const auto at = shown.centreOf (*cross);
        shown.mouseAt (at, juce::ModifierKeys());
        shown.mouseAt (at, juce::ModifierKeys::leftButtonModifier);
        shown.mouseAt (at, juce::ModifierKeys());
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return requests.requestsSoFar().size() == before + 1; }));
        auto* view = list == tracks ? shown.browser->getColumn (1)->view : recordings->getColumn (0)->view;
        EXPECT_EQ (requests.requestsSoFar()[before], said + view->getValue (row, "id"));
    }
    EXPECT_TRUE (shown.skin.collection.shownSoFar().isEmpty()) << "a click on the cross opens no details";
}

TEST (BuiltInSkin, TheLibrarysPacksAreListedBesideTheTakesAndADoubleClickOpensOne)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    ASSERT_NE (shown.shownTracks(), nullptr);
    auto* node = shown.skin.node ("packsBrowser");
    ASSERT_NE (node, nullptr);
    auto* packs = dynamic_cast<samples::DatabaseColumnNavigationComponent*> (node->getComponent());
    ASSERT_NE (packs, nullptr);
    ASSERT_EQ (packs->getNumColumns(), 1);

    // A pack imported, or made, while the library is shown is listed with the others.
    juce::StringArray ids;
    for (auto* name : {"First Pack", "Imported Pack"})
        ids.add (juce::String (
            library_testing::insertRow (*shown.library.database, "samplePacks", {{"name", name}})));
    auto& list = packs->getColumn (0)->listBox->getList();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return shown.listsLast (*packs, 2, "Imported Pack"); }));

    // The takes' list keeps its place beside it, each with half of the pane.
    auto* takes = shown.skin.node ("recordingsBrowser");
    ASSERT_NE (takes, nullptr);
    auto* body = shown.skin.layout->getBodyComponent();
    const auto packsArea = body->getLocalArea (node, node->getLocalBounds());
    const auto takesArea = body->getLocalArea (takes, takes->getLocalBounds());
    EXPECT_EQ (packsArea.getY(), takesArea.getY());
    EXPECT_GE (packsArea.getX(), takesArea.getRight() - 1);
    EXPECT_NEAR (packsArea.getWidth(), takesArea.getWidth(), 2);

    // A double-click on a pack makes it the session's.
    shown.doubleClick (list, 1);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !shown.skin.mixer.master.openedSoFar().empty(); }));
    EXPECT_EQ (shown.skin.mixer.master.openedSoFar(), std::vector<int> ({ids[1].getIntValue()}));
    EXPECT_NE (shown.shownTracks(), nullptr) << "the library's own lists keep their room";
}

TEST (BuiltInSkin, EachOfTheLibrarysListsSortsByTheChoiceOfItsSelector)
{
    SkinWithTracks shown;
    ASSERT_TRUE (shown.skin.loaded);
    ASSERT_NE (shown.shownTracks(), nullptr);
    for (auto* name : {"First Pack", "Imported Pack"})
        library_testing::insertRow (*shown.library.database, "samplePacks", {{"name", name}});

    const auto column = [&shown] (const char* id, int index)
    {
        auto* node = shown.skin.node (id);
        auto* browser = node != nullptr
                            ? dynamic_cast<samples::DatabaseColumnNavigationComponent*> (node->getComponent())
                            : nullptr;
        return browser != nullptr && index < browser->getNumColumns() ? browser->getColumn (index) : nullptr;
    };
    const auto itemsOf = [] (juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int item = 0; item < box.getNumItems(); ++item)
            items.add (box.getItemText (item));
        return items.joinIntoString (",");
    };
    const auto listed = [] (samples::DatabaseView& view)
    {
        juce::StringArray names;
        for (int row = 0; row < view.getRowCount(); ++row)
            names.add (view.getValue (row, "name"));
        return names.joinIntoString (",");
    };

    // Each list offers its sorts, the first chosen from the start: the tracks by name, the takes and the
    // packs in the order they came (the listed rows keep where a player found them).
    struct Case
    {
        const char* browser;
        int column;
        const char* items;
        const char* first;
        int chosen;
        const char* then;
    };
    const Case cases[] = {
        {"libraryBrowser", 0, "Name ASC,Name DESC", "All types,drum,fx,loop,note", 2,
         "All types,note,loop,fx,drum"},
        {"libraryBrowser", 1, "Name ASC,Name DESC,Added ASC,Added DESC,Tempo ASC,Tempo DESC",
         "Drum One,Hit One,Loop One", 4, "Drum One,Hit One,Loop One"},
        {"libraryBrowser", 1, "", "", 3, "Loop One,Hit One,Drum One"},
        {"packsBrowser", 0, "Added ASC,Added DESC,Name ASC,Name DESC", "First Pack,Imported Pack", 2,
         "Imported Pack,First Pack"},
        {"recordingsBrowser", 0, "Added ASC,Added DESC,Name ASC,Name DESC", "", 1, ""},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE (juce::String (each.browser) + " " + juce::String (each.column) + " " +
                      juce::String (each.chosen));
        auto* shownColumn = column (each.browser, each.column);
        ASSERT_NE (shownColumn, nullptr);
        auto& selector = shownColumn->listBox->getSortSelector();
        auto& view = *shownColumn->view;
        if (*each.items != 0)
        {
            EXPECT_EQ (itemsOf (selector), each.items);
            EXPECT_TRUE (selector.isVisible());
            EXPECT_TRUE (testing_support::waitUntil ([&] { return listed (view) == each.first; }))
                << listed (view);
        }
        selector.setSelectedId (each.chosen, juce::sendNotificationSync);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return listed (view) == each.then; }))
            << listed (view);
    }
}

TEST (BuiltInSkin, TheOpenPacksBarShowsItsDetailsExportsDuplicatesResetsAndDeletesItAndMakesANewPack)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    ASSERT_NE (skin.window.getPeer(), nullptr);
    const auto click = [&skin] (const char* id)
    {
        auto* button = skin.shownWidget (id);
        ASSERT_NE (button, nullptr) << id;
        skin.click (*button);
    };

    // Each acts on the open pack, whose name the bar shows.
    click ("packDetails");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return skin.mixer.master.detailsShown.load() == 1; }));
    // The collection asks before a reset or a deletion.
    const char* const buttons[] = {"exportPack", "duplicatePack", "resetPack", "deletePack", "newPack"};
    for (int pressed = 0; pressed < (int)std::size (buttons); ++pressed)
    {
        click (buttons[pressed]);
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return skin.collection.requestsSoFar().size() == pressed + 1; }))
            << buttons[pressed];
    }
    EXPECT_EQ (skin.collection.requestsSoFar(),
               juce::StringArray ({"export 1", "duplicate 1", "reset 1", "delete 1", "new pack"}));
    EXPECT_EQ (skin.mixer.master.detailsShown.load(), 1);

    // The name keeps its room beside the buttons.
    skin.mixer.master.sendAllStates();
    auto* title = skin.node ("sessionInfo");
    ASSERT_NE (title, nullptr);
    EXPECT_TRUE (testing_support::waitUntil ([title] { return title->getText() == "First Pack"; }));
    EXPECT_GE (title->getWidth(), 80) << "at the smallest window";
}

TEST (BuiltInSkin, ATakesDetailsDrawTheirPlayButtonPlaceSliderAndTimesWithTheSkinsClasses)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);

    // The details window builds these widgets itself and takes their looks from the skin by class name.
    maquillage::FakeLayoutComponent<maquillage::StylableImageButtonComponent> play;
    maquillage::FakeLayoutComponent<maquillage::StylableImageLinearSliderComponentHorizontal> place;
    maquillage::FakeLayoutComponent<maquillage::StylableGenericComponent> length;
    play.bind ({}, "recordingPlayPausePreview");
    place.bind ({}, "horSlider");
    length.bind ({}, "H50");
    length.getWidget().setText ("0:03");

    const auto lightPixels = [] (juce::Component& node, int width)
    {
        node.setBounds (0, 0, width, 30);
        const auto drawn = node.createComponentSnapshot (node.getLocalBounds(), true);
        int light = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                const auto pixel = drawn.getPixelAt (x, y);
                light += pixel.getAlpha() > 0x80 && pixel.getBrightness() > 0.5f ? 1 : 0;
            }
        return light;
    };
    EXPECT_GT (lightPixels (play, 30), 20) << "no play button";
    EXPECT_GT (lightPixels (place, 300), 20) << "no slider";
    EXPECT_GT (lightPixels (length, 45), 5) << "no time";
}

TEST (BuiltInSkin, EachToolbarButtonHasAJobAndAPictureOfItsOwn)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* source = SkinManager::getInstance()->getSkinSource();
    juce::StringArray jobs, pictures;

    for (auto* id : {"play", "stop", "record", "tempoDown", "tempoUp", "tap", "metronome", "link", "allStop",
                     "autopilot", "preferences", "about"})
    {
        SCOPED_TRACE (id);
        auto* button = skin.node (id);
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (jobs.contains (button->clickAddressOut)) << button->clickAddressOut;
        jobs.add (button->clickAddressOut);

        const auto picture = button->describedStyle.buttonNormal.getValue();
        ASSERT_TRUE (picture.isNotEmpty());
        const auto drawn = source->loadText (picture.upToFirstOccurrenceOf ("?", false, false));
        EXPECT_FALSE (pictures.contains (drawn)) << picture;
        pictures.add (drawn);
    }
}

namespace
{
    /** How many of a picture's pixels are in colour: the grey pictures have none, the lit ones many. */
    int colouredPixels (const juce::Image& picture)
    {
        int coloured = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                const auto most = std::max ({pixel.getRed(), pixel.getGreen(), pixel.getBlue()});
                const auto least = std::min ({pixel.getRed(), pixel.getGreen(), pixel.getBlue()});
                coloured += most - least > 64 ? 1 : 0;
            }
        return coloured;
    }
} // namespace

TEST (BuiltInSkin, ButtonsShowTheirActiveStateAndThePointerOverThemKeepsIt)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);

    struct Case
    {
        const char* id;
        bool toggles;     // shows its control's or pane's state (the clock, the take, the pane), else a press
        const char* pane; // the pane it lies in, shown first; null for the toolbar and the pane tabs
    };
    const Case cases[] = {
        {"play", true, nullptr},       {"record", true, nullptr},         {"tap", false, nullptr},
        {"allStop", false, nullptr},   {"metronome", true, nullptr},      {"autopilot", true, nullptr},
        {"tabLibrary", true, nullptr}, {"tabEdit", true, nullptr},        {"tabFx", true, nullptr},
        {"editReverse", true, "edit"}, {"editTempoFollow", true, "edit"}, {"editRecord", true, "edit"}};
    // A user clicks and leaves the pointer on the button: it goes on showing what it does.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        if (c.pane != nullptr)
            skin.layout->executeScript ("selectPane('" + juce::String (c.pane) + "')", "check", 0);
        auto* shown = skin.node (c.id);
        ASSERT_NE (shown, nullptr);
        auto* button = dynamic_cast<maquillage::StylableImageButtonComponent*> (shown->getComponent());
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (testing_support::waitUntil (
            [button] { return button->isShowing() && !button->getBounds().isEmpty(); }));
        const auto picture = [button] (bool on, juce::Button::ButtonState state)
        {
            button->setToggleState (on, juce::dontSendNotification);
            button->setState (state);
            return button->createComponentSnapshot (button->getLocalBounds(), true, 1.0f);
        };

        const auto idle = picture (false, juce::Button::buttonNormal);
        if (c.toggles)
        {
            const auto active = picture (true, juce::Button::buttonNormal);
            EXPECT_GT (colouredPixels (active), colouredPixels (idle)) << "the active picture shows";
            EXPECT_TRUE (skin_testing::sameImagePixels (picture (true, juce::Button::buttonOver), active))
                << "the pointer over the button hid its state";
        }
        else
        {
            EXPECT_GT (colouredPixels (picture (false, juce::Button::buttonDown)),
                       colouredPixels (picture (false, juce::Button::buttonOver)))
                << "a press shows more than the pointer over the button";
        }
        picture (false, juce::Button::buttonNormal);
    }
}

TEST (BuiltInSkin, TheMetronomeAutopilotAndLinkButtonsSwitchTheSessionsAndLinkShowsOnlyWhenItsSettingIsOn)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    ASSERT_NE (skin.window.getPeer(), nullptr);
    const auto button = [&skin] (const char* id) -> juce::Component*
    {
        auto* shown = skin.node (id);
        return shown != nullptr ? shown->getComponent() : nullptr;
    };
    auto& master = skin.mixer.master;
    const std::pair<const char*, std::atomic<bool>*> switches[] = {
        {"metronome", &master.metronome}, {"autopilot", &master.autopilot}, {"link", &master.link}};
    auto* link = button ("link");
    ASSERT_NE (link, nullptr);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return button ("tap")->isShowing(); }));
    EXPECT_FALSE (link->isShowing()) << "the Link button shows only when the settings ask for it";

    skin.settings.manager->setValue (LinkButtonSetting::kId, settings::PropertyValue (true));
    ASSERT_EQ (skin.shownWidget ("link"), link);

    // Each click switches its control on, the next one off again.
    for (const auto& [id, state] : switches)
    {
        SCOPED_TRACE (id);
        auto* shown = skin.shownWidget (id);
        ASSERT_NE (shown, nullptr);
        for (const bool on : {true, false})
        {
            skin.click (*shown);
            EXPECT_TRUE (testing_support::waitUntil ([state = state, on] { return state->load() == on; }))
                << "a click did not switch it " << (on ? "on" : "off");
        }
    }

    skin.settings.manager->setValue (LinkButtonSetting::kId, settings::PropertyValue (false));
    EXPECT_TRUE (testing_support::waitUntil ([link] { return !link->isShowing(); }));
}

TEST (BuiltInSkin, TheLinkButtonShowsFromTheStartWhenItsSettingIsOn)
{
    LoadedSkin skin (true);
    ASSERT_TRUE (skin.loaded);
    skin.window.setVisible (true);
    auto* link = skin.shownWidget ("link");
    ASSERT_NE (link, nullptr);
    // It sits in the toolbar beside the tempo's buttons, inside the smallest window.
    auto* body = skin.layout->getBodyComponent();
    EXPECT_TRUE (body->getLocalBounds().contains (body->getLocalArea (link, link->getLocalBounds())));
}

/** The first pad's tile, shown; null (with a failure) when it is not. */
juce::Component* showFirstPadsTile (LoadedSkin& skin)
{
    auto* shown = skin.node ("pad_1_1");
    auto* button = shown != nullptr ? shown->getComponent() : nullptr;
    EXPECT_NE (button, nullptr);
    if (button == nullptr)
        return nullptr;
    skin.window.setVisible (true);
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return button->isShowing() && !button->getBounds().isEmpty(); }));
    return button;
}

/** The colour at the middle of a tile. */
juce::Colour tileCentre (juce::Component& button)
{
    const auto at = button.getLocalBounds().getCentre();
    return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f).getPixelAt (at.x, at.y);
}

/** The look a tile ends on after a change: the pad's outputs reach the tile one after another and the tile
    may be drawn between two of them, so the first changed look can be a passing one. The look that stays
    the same over a few frames' worth of messages is the one the change ends on. */
juce::Colour settledTileCentre (juce::Component& button)
{
    auto last = tileCentre (button);
    int unchanged = 0;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            testing_support::drainMessages (std::chrono::milliseconds (25));
            const auto now = tileCentre (button);
            unchanged = now == last ? unchanged + 1 : 0;
            last = now;
            return unchanged >= 3;
        }))
        << "the tile never settled";
    return last;
}

/** How far apart two looks are, summed over the channels. */
int lookDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
           std::abs (a.getBlue() - b.getBlue());
}

TEST (BuiltInSkin, APadsTileShowsWhetherItIsEmptyLoadedWaitingOrPlaying)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* button = showFirstPadsTile (skin);
    ASSERT_NE (button, nullptr);
    const auto tile = [button] { return tileCentre (*button); };

    // Each state the engine posts gives the tile a look of its own, far enough from the others to be told
    // apart at a glance.
    std::vector<juce::Colour> looks{tile()}; // as built, before the engine's first state
    for (const int state : {0, 1, 2, 3, 0})
    {
        SCOPED_TRACE (state);
        skin.pad.padState = state;
        skin.pad.sendAllStates();
        const auto before = looks.back();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return tile() != before; }));
        looks.push_back (settledTileCentre (*button));
    }

    looks.erase (looks.begin());
    EXPECT_EQ (looks.front(), looks.back()) << "an emptied pad looks as it did before it was loaded";
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GE (lookDistance (looks[(size_t)a], looks[(size_t)b]), 48)
                << "states " << a << " and " << b;
}

TEST (BuiltInSkin, APadsTileShowsAStopWaitingForTheGridAndARecordingApartFromEveryOtherState)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* button = showFirstPadsTile (skin);
    ASSERT_NE (button, nullptr);

    struct Case
    {
        const char* name;
        int padState;
        bool on;
        double recordProgress;
    };
    // Each case changes the pad as the engine does, an output at a time, and the looks the engine's own
    // order of outputs passes through on the way are the case's or the one before. Playing comes back after
    // a stop taken back and after a recording.
    const Case cases[] = {{"empty", 0, false, 0.0},    {"loaded", 1, false, 0.0},   {"waiting", 2, true, 0.0},
                          {"playing", 3, true, 0.0},   {"stopping", 3, false, 0.0}, {"playing", 3, true, 0.0},
                          {"recording", 3, true, 0.5}, {"playing", 3, true, 0.0}};
    std::map<juce::String, juce::Colour> looks;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = tileCentre (*button);
        skin.pad.padState = c.padState;
        skin.pad.on = c.on;
        skin.pad.recordProgress = c.recordProgress;
        skin.pad.sendAllStates();
        // Each case differs from the one before (the first from the tile as built).
        ASSERT_TRUE (testing_support::waitUntil ([&] { return tileCentre (*button) != before; }));
        const auto shown = settledTileCentre (*button);
        if (looks.count (c.name) != 0)
        {
            EXPECT_EQ (looks[c.name], shown) << "the same state, the same look";
        }
        looks[c.name] = shown;
    }
    for (auto a = looks.begin(); a != looks.end(); ++a)
        for (auto b = std::next (a); b != looks.end(); ++b)
            EXPECT_GE (lookDistance (a->second, b->second), 48) << a->first << " and " << b->first;
}

TEST (BuiltInSkin, APadsTileUnderThePointerStillShowsWhatThePadDoes)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* button = showFirstPadsTile (skin);
    ASSERT_NE (button, nullptr);
    // The display's own pointer, moved as a user moves it (the toolkit asks the display where it is), and
    // the move handed to the window as the display would.
    auto* peer = skin.window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto pointerAt = [peer] (juce::Point<int> at)
    {
        juce::Desktop::setMousePosition (at);
        EXPECT_TRUE (testing_support::waitUntil ([at] { return juce::Desktop::getMousePosition() == at; }));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (at.toFloat()), juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    const auto tileAt = button->getScreenBounds().getCentre();
    const auto awayAt = skin.window.getScreenBounds().getBottomRight() + juce::Point<int> (50, 50);

    struct Case
    {
        const char* name;
        int padState, padColorState;
        bool on;
        double recordProgress;
    };
    // A user clicks a pad and leaves the pointer there: the tile must go on saying what the pad does.
    const Case cases[] = {{"loaded in its column's colour", 1, 3, false, 0.0},
                          {"waiting", 2, 1, true, 0.0},
                          {"playing", 3, 1, true, 0.0},
                          {"stopping", 3, 1, false, 0.0},
                          {"recording", 3, 1, true, 0.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pointerAt (awayAt);
        ASSERT_TRUE (testing_support::waitUntil ([button] { return !button->isMouseOver (true); }));
        skin.pad.padState = c.padState;
        skin.pad.padColorState = c.padColorState;
        skin.pad.on = c.on;
        skin.pad.recordProgress = c.recordProgress;
        skin.pad.sendAllStates();
        testing_support::drainMessages (std::chrono::milliseconds (50));
        const auto away = settledTileCentre (*button);
        pointerAt (tileAt);
        ASSERT_TRUE (testing_support::waitUntil ([button] { return button->isMouseOver (true); }));
        EXPECT_EQ (settledTileCentre (*button), away) << "the pointer over the tile hid its state";
    }
    pointerAt (awayAt);
}

TEST (BuiltInSkin, ALoadedPadsTileTakesItsColumnsColourAndAPadWithoutOneThePlainLook)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* button = showFirstPadsTile (skin);
    ASSERT_NE (button, nullptr);
    const auto show = [&] (int padState, int colorState)
    {
        const auto before = tileCentre (*button);
        skin.pad.padState = padState;
        skin.pad.padColorState = colorState;
        skin.pad.sendAllStates();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return tileCentre (*button) != before; }));
        return settledTileCentre (*button);
    };
    // The engine's "PadColorState" of a loaded pad that has a column is the column's colour id + 2; one
    // without a column, like a playing pad, posts 1.
    const auto plain = show (1, 1);
    const auto playing = show (3, 1);
    // How closely the tile's move away from the plain loaded look points at the colour, 1 when straight.
    const auto towards = [&plain] (juce::Colour tile, juce::Colour colour)
    {
        const auto away = [&plain] (juce::Colour c)
        {
            return std::array<double, 3>{(double)c.getRed() - plain.getRed(),
                                         (double)c.getGreen() - plain.getGreen(),
                                         (double)c.getBlue() - plain.getBlue()};
        };
        const auto a = away (tile), b = away (colour);
        const auto dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        return dot / std::sqrt ((a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) *
                                (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
    };

    const auto& palette = torvane_engine::PadTimeline::kColumnPalette;
    for (int colourId = 0; colourId < (int)palette.size(); ++colourId)
    {
        SCOPED_TRACE (colourId);
        const juce::Colour colour (palette[(size_t)colourId]);
        // From playing to loaded, as the engine posts it: the PadState, then the colour.
        show (1, colourId + 2);
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return towards (tileCentre (*button), colour) > 0.97; }))
            << tileCentre (*button).toString() << " for " << colour.toString();
        EXPECT_GE (lookDistance (tileCentre (*button), plain), 48);
        EXPECT_GE (lookDistance (tileCentre (*button), playing), 48) << "a loaded pad does not look playing";
        auto* actions = skin.layout->getGuiActionManager();
        EXPECT_TRUE (actions->hasClass ("padName_1_1", "padNameOnColour")) << "a dark label over the colour";
        show (3, 1);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return tileCentre (*button) == playing; }))
            << "playing shows the playing look whatever the column's colour";
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return !actions->hasClass ("padName_1_1", "padNameOnColour"); }))
            << "the light label again";
    }

    // No column, or a colour id past the palette: the plain loaded look.
    for (const int colorState : {1, (int)palette.size() + 2, -5})
    {
        SCOPED_TRACE (colorState);
        EXPECT_EQ (show (1, colorState), plain);
        show (3, 1);
    }
}

TEST (BuiltInSkin, APlayingPadsTileShowsHowFarItHasPlayed)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* tileNode = skin.node ("pad_1_1");
    auto* barNode = skin.node ("padProgress_1_1");
    ASSERT_TRUE (tileNode != nullptr && barNode != nullptr);
    auto* tile = tileNode->getComponent();
    auto* bar = barNode->getComponent();
    ASSERT_TRUE (tile != nullptr && bar != nullptr);
    skin.window.setVisible (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return bar->isShowing() && bar->getWidth() > 20; }));
    auto& window = skin.window;
    const auto area = window.getLocalArea (bar, bar->getLocalBounds());
    EXPECT_TRUE (window.getLocalArea (tile, tile->getLocalBounds()).contains (area)) << area.toString();

    // The share of the bar's row drawn darker than the playing tile around it, as the window shows them.
    const auto played = [&]
    {
        const auto picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        const auto around = picture.getPixelAt (area.getCentreX(), area.getY() - 3).getBrightness();
        int dark = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            dark += picture.getPixelAt (x, area.getCentreY()).getBrightness() < around - 0.2f;
        return (double)dark / area.getWidth();
    };

    skin.pad.padState = 3;
    for (const double progress : {0.25, 0.75, 1.0, 0.0})
    {
        SCOPED_TRACE (progress);
        skin.pad.progress = progress;
        skin.pad.sendAllStates();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (played() - progress) < 0.1; }))
            << played();
    }
}

TEST (BuiltInSkin, APadLabelTooLongForItsTileIsElidedAtTheEnd)
{
    LoadedSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* shown = skin.node ("padName_1_1");
    ASSERT_NE (shown, nullptr);
    auto* label = dynamic_cast<maquillage::StylableGenericComponent*> (shown->getComponent());
    ASSERT_NE (label, nullptr);
    ASSERT_GT (label->getWidth(), 0);

    const auto drawn = [label] (const juce::String& name)
    {
        label->setText (name);
        return label->createComponentSnapshot (label->getLocalBounds(), true, 1.0f);
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    // Elided at the end, the start shows and the end is cut: another start changes the picture, a longer
    // end does not. Too many words for the tile's lines, words joined by hyphens, and one word wider than
    // the tile: each is broken over the lines that fit.
    struct Case
    {
        juce::String name, longer;
    };
    for (const auto& c :
         {Case{"Deep Bass Loop In A Minor With A Name Far Longer Than Any Pad Tile", " And More"},
          Case{"click-quarters-of-the-starter-pack-and-its-long-name", "-and-more"},
          Case{"Clickquartersofthestarterpackanditsverylongname", "andmore"}})
    {
        SCOPED_TRACE (c.name);
        const auto picture = drawn (c.name);
        EXPECT_TRUE (same (picture, drawn (c.name + c.longer))) << "a longer end changed the label";
        EXPECT_FALSE (same (picture, drawn ("Wide" + c.name.substring (4)))) << "another start is not seen";
    }
}

TEST (BuiltInSkin, EveryDocumentParsesAndEveryPictureAndModuleItNamesIsInTheTable)
{
    auto source = torvane_program::createBuiltInSkinSource();
    const auto listed = source->getFileList();
    const auto has = [&] (const juce::String& path)
    { return listed.contains (path.upToFirstOccurrenceOf ("?", false, false).replaceCharacter ('/', '\\')); };

    int named = 0;
    std::function<void (const juce::XmlElement&, const juce::String&)> walk =
        [&] (const juce::XmlElement& element, const juce::String& document)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            const auto value = element.getAttributeValue (i);
            const auto isSource = element.getAttributeName (i) == "source";

            for (auto at = value.indexOf ("images/"); at >= 0; at = value.indexOf (at + 1, "images/"))
            {
                const auto picture = value.substring (at).upToFirstOccurrenceOf (".svg", true, false);
                EXPECT_TRUE (has (picture)) << document << " names " << picture;
                ++named;
            }

            if (isSource)
            {
                EXPECT_TRUE (has (value)) << document << " names " << value;
                ++named;
            }
        }

        for (auto* child : element.getChildIterator())
            walk (*child, document);
    };

    for (auto& name : listed)
    {
        SCOPED_TRACE (name);

        if (name.endsWith (".js"))
            continue;

        juce::String error;
        auto root = maquillage::SkinDocumentParser::parse (source->readText (name), error);
        ASSERT_NE (root, nullptr) << error;
        walk (*root, name);

        if (name.endsWith (".svg"))
        {
            EXPECT_NE (source->readDrawable (name), nullptr);
        }
    }

    EXPECT_GT (named, 100);
}

} // namespace built_in_skin_test

// The whole program inside the plug-in, in this process: one program per process, its editor, its prepares
// and its host parameters. Every test keeps the program's settings and library in a folder of its own.

#include "plugin/SelkirtPluginDemoProgram.h"
#include "plugin/TorvaneAudioProcessor.h"
#include "plugin/TorvaneShellProcessor.h"

#include "control/ControlCenter.h"
#include "control/Controller.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/session/Session.h"
#include "engine/tests/support/PadPackRows.h"
#include "videobridge/Video.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiControllerMapping.h"
#include "midi/MidiSetup.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"
#include "application/ComponentHolder.h"
#include "application/ProgramEditor.h"
#include "sharing/ModalDialogs.h"

#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/Collection.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

// A host's instance; its editor, once opened, made the real processor.
struct HostedInstance
{
    HostedInstance()
        : shell (std::make_unique<TorvaneShellProcessor> (&TorvaneShellProcessor::createRealProcessor))
    {
    }

    TorvaneAudioProcessor& start()
    {
        editor.reset (shell->createEditorIfNeeded());
        return *shell->getRealProcessor();
    }

    std::unique_ptr<TorvaneShellProcessor> shell;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

namespace
{
float hostValue (TorvaneShellProcessor& shell, int index)
{
    return shell.getParameters()[index]->getValue();
}
} // namespace

class PluginProgram : public testing::Test
{
protected:
    /** Opens the instance's editor, which starts the program, and returns the engine's processor. */
    torvane_engine::SessionAudioProcessor* startEngine()
    {
        real = &instance.start();
        return real->getSessionAudioProcessor();
    }

    testing_support::TempDirectory home;
    testing_support::ScopedHome inHome{home.getFolder()};
    HostedInstance instance;
    TorvaneAudioProcessor* real = nullptr;
};

TEST_F (PluginProgram, OneProgramPerProcessAndAFreshOneOnceTheFirstIsGone)
{
    auto first = std::make_unique<HostedInstance>();
    auto& firstReal = first->start();
    ASSERT_NE (firstReal.getProgram(), nullptr);
    EXPECT_NE (firstReal.getSessionAudioProcessor(), nullptr);
    EXPECT_TRUE (pluginProgramExists);
    EXPECT_EQ (firstReal.getProgram()->getName(), "Selkirt");

    {
        HostedInstance second;
        auto& secondReal = second.start();
        EXPECT_EQ (secondReal.getProgram(), nullptr);
        auto* notice = dynamic_cast<juce::AlertWindow*> (secondReal.getContentComponent());
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->getName(), "One instance only");

        second.shell->prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> block (2, 512);
        block.setSample (0, 7, 0.5f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 23, (juce::uint8)127), 0);
        second.shell->processBlock (block, midi);
        EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
        EXPECT_TRUE (midi.isEmpty());
    }
    EXPECT_TRUE (pluginProgramExists);

    first.reset();
    EXPECT_FALSE (pluginProgramExists);

    HostedInstance third;
    auto& thirdReal = third.start();
    EXPECT_NE (thirdReal.getProgram(), nullptr);
    EXPECT_NE (thirdReal.getSessionAudioProcessor(), nullptr);
}

// A host may delete the instance while a sharing window of its program is up (a form left open): the
// program's end takes the window down with the sharing services, lets go of what the window held, tells
// it nothing and leaves nothing modal.
TEST_F (PluginProgram, DeletingTheInstanceTakesASharingWindowThatIsUpDown)
{
    auto hosted = std::make_unique<HostedInstance>();
    ASSERT_NE (hosted->start().getProgram(), nullptr);
    auto form = std::make_unique<juce::Component>();
    form->setSize (200, 100);
    auto held = std::make_shared<bool> (false);
    const std::weak_ptr<bool> heldByTheWindow = held;
    juce::Component::SafePointer<juce::Component> window =
        remote_media::showFormWindow (std::move (form), "Share", [held] (int) { *held = true; });
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (window->isShowing());
    held.reset();

    hosted.reset();
    EXPECT_EQ (window, nullptr);
    EXPECT_TRUE (heldByTheWindow.expired()) << "the window told nothing and kept nothing";
    testing_support::drainMessages();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (PluginProgram, EveryEditorShowsTheSameContentAtTenTwentyFourBySevenSixtyEight)
{
    ASSERT_NE (startEngine(), nullptr);
    ASSERT_NE (instance.editor, nullptr);
    EXPECT_EQ (instance.editor->getWidth(), 1024);
    EXPECT_EQ (instance.editor->getHeight(), 768);
    auto* content = real->getContentComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getName(), "ComponentHolder");
    // The engine's program's holder, on the program editor's body.
    auto* holder = dynamic_cast<torvane_program::ComponentHolder*> (content);
    ASSERT_NE (holder, nullptr);
    EXPECT_EQ (real->getProgram()->getPluginHolder(), holder);
    ASSERT_NE (real->getProgram()->getProgramEditor(), nullptr);
    EXPECT_EQ (holder->getContent(), real->getProgram()->getProgramEditor()->getBodyComponent());
    EXPECT_NE (holder->getContent(), nullptr);
    EXPECT_EQ (content->getParentComponent(), instance.editor.get());
    EXPECT_EQ (content->getBounds(), instance.editor->getLocalBounds());

    instance.editor.reset();
    EXPECT_EQ (instance.shell->getActiveEditor(), nullptr);
    instance.editor.reset (instance.shell->createEditorIfNeeded());
    ASSERT_NE (instance.editor, nullptr);
    EXPECT_EQ (real->getContentComponent(), content);
    EXPECT_EQ (content->getParentComponent(), instance.editor.get());
}

TEST_F (PluginProgram, TheFirstPrepareSetsTheControllersUpAndASecondAtAnotherRateReleasesFirst)
{
    auto* session = startEngine();
    ASSERT_NE (session, nullptr);

    instance.shell->prepareToPlay (44100.0, 512);
    EXPECT_TRUE (real->areControllersSetUp());
    EXPECT_EQ (session->getSampleRate(), 44100.0);

    // The host's MIDI document leads the controller list, and the host's port is an input.
    auto* controllers = midi::MidiControllerList::getInstance();
    ASSERT_NE (controllers, nullptr);
    ASSERT_GT (controllers->getNumControllers (true), 0);
    EXPECT_EQ (controllers->getController (0)->getId(), 1234084399u);
    EXPECT_NE (controllers->findForDevice ("VST MIDI"), nullptr);
    EXPECT_TRUE (midi::MidiInputs::getInstance().getInputNames().contains ("VST MIDI"));

    instance.shell->prepareToPlay (96000.0, 256);
    EXPECT_EQ (session->getSampleRate(), 96000.0);
    EXPECT_EQ (real->getPreparedSampleRate(), 96000.0);
    EXPECT_EQ (real->getPreparedBlockSize(), 256);
    EXPECT_TRUE (real->isPrepared());
}

TEST_F (PluginProgram, HostParametersAndTheEngineFollowEachOtherBothWays)
{
    auto* session = startEngine();
    ASSERT_NE (session, nullptr);
    instance.shell->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto run = [&]
    {
        block.clear();
        midi.clear();
        instance.shell->processBlock (block, midi); // no play head: processed all the same
        task::MessageThreadFlag::deliverAllNow();   // the host and the listeners hear on the message thread
    };

    run();
    instance.shell->getParameters()[0]->setValueNotifyingHost (0.25f);
    run();
    EXPECT_NEAR (session->getVolume(), 0.25f, 1.0e-6f);

    session->setVolume (0.6f);
    run();
    EXPECT_NEAR (hostValue (*instance.shell, 0), 0.6f, 1.0e-6f);

    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < block.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
}

namespace
{
/** A second of a sine at 44.1 kHz, in a WAV file. */
juce::File writeTone (const juce::File& file)
{
    juce::AudioBuffer<float> tone (2, 44100);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (c, i, 0.25f * std::sin (0.0628f * (float)i));
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    return file;
}

/** A host playing at 120 BPM, a block of 512 samples further at each question. */
struct PlayingHost final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (true);
        position.setBpm (120.0);
        position.setTimeInSamples (samples);
        position.setTimeInSeconds ((double)samples / 44100.0);
        position.setPpqPosition ((double)samples / 22050.0);
        samples += 512;
        return position;
    }

    mutable juce::int64 samples = 0;
};

bool sentNote (const std::vector<juce::MidiMessage>& sent, int velocity)
{
    for (const auto& message : sent)
        if (message.isNoteOnOrOff() && message.getNoteNumber() == 23 && message.getChannel() == 1 &&
            (velocity == 0 ? message.isNoteOff (true) : message.getVelocity() == velocity))
            return true;
    return false;
}

/** The velocity of the last note sent for the pad, or -1 when none was. */
int lastNoteVelocity (const std::vector<juce::MidiMessage>& sent)
{
    for (auto message = sent.rbegin(); message != sent.rend(); ++message)
        if (message->isNoteOnOrOff() && message->getNoteNumber() == 23 && message->getChannel() == 1)
            return message->isNoteOff (true) ? 0 : message->getVelocity();
    return -1;
}
} // namespace

TEST_F (PluginProgram, AHostNoteHoldsItsPadThroughTheHostPortAndTheFeedbackGoesBackToTheHost)
{
    auto* session = startEngine();
    ASSERT_NE (session, nullptr);
    instance.shell->prepareToPlay (44100.0, 512);

    // The host's port gets its mapping once the inputs are polled, bound to the host MIDI document.
    core::Ref<midi::MidiControllerMapping> port;
    ASSERT_TRUE (testing_support::waitUntil (
        [&port]
        {
            port = midi::MidiSetup::getInstance().findControllerMapping ("VST MIDI");
            return port != nullptr && port->getController() != nullptr;
        }));
    EXPECT_EQ (port->getController()->getId(), 1234084399u);

    // A pad sounds only inside the grid of the pack in use: the library gets an 8 x 8 pack, loaded as the
    // user's pack is (the test's library is empty, so the grid would have no column).
    auto* engine = torvane_engine::Session::getInstance();
    ASSERT_NE (engine, nullptr);
    auto* library = engine->getServices().getLibrary();
    ASSERT_TRUE (library != nullptr && library->getDatabase() != nullptr);
    const auto packId = pad_test::insertPackWithGrids (*library->getDatabase());
    engine->setCurrentPack (library->getDatabase()->getSamplePackItem (packId), true);
    ASSERT_EQ (engine->getColumnCount(), 8);

    auto* program = real->getProgram();
    auto* pad = program->getProgramEditor()->getSession()->getLoopPad (2, 2);
    ASSERT_NE (pad, nullptr);
    pad->loadMedia (writeTone (home.getFolder().getChildFile ("tone.wav")).getFullPathName());
    ASSERT_TRUE (testing_support::waitUntil (
        [pad] {
            return pad->getAudioProcessor() != nullptr &&
                   pad->getAudioProcessor()->getMediaSource() != nullptr;
        }));

    control::ControlAddress padState;
    ASSERT_TRUE (program->getAliasRegistry().findAddress ("fam(PadColumn3)[0x3].DirectPlayState", padState));
    auto* centre = program->getControlCenter();
    const auto held = [centre, &padState]
    {
        control::ControlValue value;
        return centre->getValue (padState, value) && value.getLogic();
    };

    PlayingHost host;
    instance.shell->setPlayHead (&host);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    std::vector<juce::MidiMessage> toHost;
    const auto run = [&] (const juce::MidiMessage* fromHost)
    {
        block.clear();
        midi.clear();
        if (fromHost != nullptr)
            midi.addEvent (*fromHost, 0);
        instance.shell->processBlock (block, midi);
        for (const auto metadata : midi)
            toHost.push_back (metadata.getMessage());
        return true;
    };

    // The binding sends every pad's state: this pad's is off, its "false" output. It sends them again as
    // the port's name and enabling arrive, so more of these may still be on their way.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return run (nullptr) && sentNote (toHost, 0); }));
    EXPECT_FALSE (held());
    toHost.clear();

    // Whatever was sent before the press goes out ahead of its feedback; nothing after it turns it off.
    const auto press = juce::MidiMessage::noteOn (1, 23, (juce::uint8)127);
    run (&press);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return run (nullptr) && held(); }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return run (nullptr) && sentNote (toHost, 127); }));

    // The held pad sounds (its reader fills on a thread of its own), and its release silences it.
    const auto sounds = [&] { return run (nullptr) && block.getMagnitude (0, 512) > 0.01f; };
    EXPECT_TRUE (testing_support::waitUntil (sounds));
    EXPECT_EQ (lastNoteVelocity (toHost), 127);
    const auto release = juce::MidiMessage::noteOff (1, 23);
    run (&release);
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return run (nullptr) && block.getMagnitude (0, 512) == 0.0f; }));
}

namespace
{
/** The names of the components on the desktop, for a failure's message. */
juce::StringArray desktopComponentNames()
{
    juce::StringArray names;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent (i))
            names.add (component->getName() + " (" + typeid (*component).name() + ")");
    return names;
}
} // namespace

/** A MIDI system with no device that remembers where it was asked for its devices. */
struct CountingMidiBackend final : midi::MidiDeviceBackend
{
    CountingMidiBackend() { midi::MidiDeviceLayer::setBackend (this); }
    ~CountingMidiBackend() override { midi::MidiDeviceLayer::setBackend (nullptr); }

    std::vector<midi::MidiDeviceInfo> getInputs() override { return note ("inputs"); }
    std::vector<midi::MidiDeviceInfo> getOutputs() override { return note ("outputs"); }
    std::unique_ptr<midi::MidiInputDevice> openInput (const juce::String&, midi::MidiDeviceCallback*) override
    {
        note ("open input");
        return nullptr;
    }
    std::unique_ptr<midi::MidiOutputDevice> openOutput (const juce::String&) override
    {
        note ("open output");
        return nullptr;
    }

    std::vector<midi::MidiDeviceInfo> note (const char* what)
    {
        const std::lock_guard held (lock);
        scans.add (juce::String (what) + " from\n" + juce::SystemStats::getStackBacktrace());
        return {};
    }

    std::mutex lock;
    juce::StringArray scans;
};

// A host may set an instance up, play it and delete it without ever asking for the editor, on a machine
// without a window manager or a display: until it asks, the program puts nothing on the desktop.
TEST_F (PluginProgram, UntilTheHostAsksForTheEditorTheProgramPutsNothingOnTheDesktop)
{
    const auto before = juce::Desktop::getInstance().getNumComponents();
    CountingMidiBackend midiSystem;
    auto shell = std::make_unique<TorvaneShellProcessor> (&TorvaneShellProcessor::createRealProcessor,
                                                          getProductFeatures(), 10);
    shell->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            block.clear();
            shell->processBlock (block, midi);
            return shell->getRealProcessor() != nullptr;
        },
        std::chrono::seconds (60)));
    for (int i = 0; i < 100; ++i)
    {
        block.clear();
        midi.clear();
        shell->processBlock (block, midi);
        testing_support::drainMessages();
    }

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before)
        << desktopComponentNames().joinIntoString (", ");
    // The host's MIDI comes through the host: no device is looked for unless the Midi page asks.
    EXPECT_TRUE (midiSystem.scans.isEmpty()) << midiSystem.scans.joinIntoString ("\n");
    shell.reset();
    testing_support::drainMessages();
}

// A host restores its parameters (or leaves them at their defaults) before the program starts: the program
// starts from them and moves none of them, so its output has the gains the host shows from the first block.
TEST_F (PluginProgram, ANewInstanceStartsFromTheHostsParametersAndMovesNoneOfThem)
{
    constexpr int masterIndex = 0, column3Volume = 11, column3EqHi = 12, videoFxOn = 41, videoFxX = 42,
                  videoFxY = 43;
    const auto& parameters = instance.shell->getParameters();
    ASSERT_EQ (parameters[videoFxOn]->getName (32), "Video Fx On/Off");
    parameters[column3Volume]->setValueNotifyingHost (0.5f);
    parameters[column3EqHi]->setValueNotifyingHost (0.25f);
    parameters[videoFxOn]->setValueNotifyingHost (1.0f);
    parameters[videoFxX]->setValueNotifyingHost (0.25f);
    auto* session = startEngine();
    ASSERT_NE (session, nullptr);
    auto* engine = torvane_engine::Session::getInstance();
    ASSERT_NE (engine, nullptr);
    auto* video = dynamic_cast<torvane_engine_video::Video*> (engine->getVideo());
    ASSERT_NE (video, nullptr);
    // The video effect has the host's values from the start, before any block.
    const auto expectHostsVideoValues = [&]
    {
        EXPECT_TRUE (video->isVideoFxOn());
        EXPECT_DOUBLE_EQ (video->getVideoFxParamX(), 0.25);
        EXPECT_DOUBLE_EQ (video->getVideoFxParamY(), 0.5);
    };
    expectHostsVideoValues();
    instance.shell->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    std::vector<juce::MidiMessage> toHost;
    const auto run = [&]
    {
        block.clear();
        midi.clear();
        instance.shell->processBlock (block, midi);
        for (const auto metadata : midi)
            toHost.push_back (metadata.getMessage());
        testing_support::drainMessages();
        return true;
    };
    // Until the program is up (the pads' states come back to the host) and after, nothing moves the host's.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return run() && sentNote (toHost, 0); }));
    for (int i = 0; i < 20; ++i)
        run();
    EXPECT_EQ (parameters[masterIndex]->getValue(), 1.0f);
    EXPECT_EQ (parameters[1]->getValue(), 0.7f);
    EXPECT_EQ (parameters[column3Volume]->getValue(), 0.5f);
    EXPECT_EQ (parameters[column3EqHi]->getValue(), 0.25f);
    EXPECT_EQ (session->getMasterGain(), 1.0f);
    auto* column3 = session->getGroupProcessor (2);
    ASSERT_NE (column3, nullptr);
    EXPECT_EQ (column3->getVolume(), 0.5f);
    EXPECT_EQ (column3->getLocalParameter (torvane_engine::GroupAudioProcessor::eqHiParam), 0.25f);
    EXPECT_EQ (parameters[videoFxOn]->getValue(), 1.0f);
    EXPECT_EQ (parameters[videoFxX]->getValue(), 0.25f);
    EXPECT_EQ (parameters[videoFxY]->getValue(), 0.5f);
    expectHostsVideoValues();

    // And the blocks exchange with the video effect: a host move reaches it, a control's move the host.
    parameters[videoFxY]->setValueNotifyingHost (0.75f);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return run() && video->getVideoFxParamY() == 0.75; }));
    video->setVideoFxParamX (0.125);
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return run() && parameters[videoFxX]->getValue() == 0.125f; }));
}

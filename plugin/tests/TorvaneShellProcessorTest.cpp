/*
 * Checks that a light shell can answer a plug-in host while the real processor behind it is made
 * late, either by a timer after a prepare or at once by an editor request. CountingShell hands the
 * shell a factory whose processors record the prepares, releases and blocks that reach them, so
 * each test drives the shell as a host would and then reads those records. HostBlock supplies
 * non-silent input, which makes silence afterwards a real result. Order matters throughout: the
 * processor must have been made before a test reads its records, and editors are deleted before
 * their shell.
 */
#include "plugin/SelkirtPluginDemoProgram.h"
#include "plugin/TorvaneAudioProcessor.h"
#include "plugin/TorvaneShellProcessor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <pthread.h>
#include <vector>

namespace
{

// A real processor without a program that counts what the shell forwards to it.
class CountingProcessor final : public TorvaneAudioProcessor
{
public:
    // The null program leaves the base class with nothing to play, so its blocks come back silent
    // unless plays is set.
    explicit CountingProcessor (TorvaneShellProcessor& owner) : TorvaneAudioProcessor (nullptr, &owner) {}

    void prepareToPlay (double rate, int size) override
    {
        // Recorded before the base class acts, so the list holds the values exactly as the shell
        // sent them, in call order.
        prepares.push_back ({rate, size});
        TorvaneAudioProcessor::prepareToPlay (rate, size);
    }
    void releaseResources() override
    {
        ++releases;
        TorvaneAudioProcessor::releaseResources();
    }
    // Measures the input before the base class runs and writes its own sound after it, because
    // without a program the base class silences the buffer: measured later the input would read 0,
    // and filled earlier the sound would be lost.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        ++blocks;
        channelsSeen = buffer.getNumChannels();
        // The last channel is the telling one: for a mono input widened to stereo it holds 0.5
        // only if the shell copied the input across.
        inputSeen = buffer.getMagnitude (buffer.getNumChannels() - 1, 0, buffer.getNumSamples());
        TorvaneAudioProcessor::processBlock (buffer, midi);
        if (plays)
            for (int c = 0; c < std::min (2, buffer.getNumChannels()); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c == 0 ? kLeft : kRight,
                                                   buffer.getNumSamples());
    }

    // The two levels differ so that a mono mix can be told from either side alone: (0.2 + 0.6) / 2
    // = 0.4.
    static constexpr float kLeft = 0.2f, kRight = 0.6f; // what it plays when it plays
    bool plays = false;
    int channelsSeen = 0;
    float inputSeen = 0.0f; // on the last channel it was given

    struct Prepare
    {
        double sampleRate;
        int blockSize;
    };
    // Growing this list allocates, which is fine in a prepare; processBlock touches plain numbers
    // alone, since some tests run it under a realtime check.
    std::vector<Prepare> prepares;
    int releases = 0;
    int blocks = 0;
};

// A shell whose factory counts the processors it makes.
struct CountingShell
{
    // The factory captures this, so the object must stay where it was built: a moved or copied one
    // would still count into the first. Tests that wait for the timer pass a short delay instead
    // of the default.
    explicit CountingShell (int startDelayMs = TorvaneShellProcessor::kStartDelayMs,
                            const ProductFeatures& features = getProductFeatures())
        : shell (
              [this] (TorvaneShellProcessor& owner)
              {
                  ++made;
                  return std::make_unique<CountingProcessor> (owner);
              },
              features, startDelayMs)
    {
    }

    // The cast holds because the factory makes no other type. It gives null while no processor
    // exists, so callers first cause one to be made.
    CountingProcessor* real() const { return static_cast<CountingProcessor*> (shell.getRealProcessor()); }

    // Declared before the shell, so that the counter is set to 0 before the shell can call the
    // factory and outlives the shell at destruction.
    int made = 0;
    TorvaneShellProcessor shell;
};

// Changes the one switch and leaves the other features at their defaults.
ProductFeatures withSelkirt (bool on)
{
    ProductFeatures features;
    features.selkirt = on;
    return features;
}

// A stereo block full of the host's input, and a note in the host's MIDI.
struct HostBlock
{
    // Fills both audio and MIDI, so that a block the shell left untouched can't pass for a silent
    // one.
    explicit HostBlock (int frames = 512) : audio (2, frames)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                audio.setSample (c, i, 0.5f);
        midi.addEvent (juce::MidiMessage::noteOn (1, 23, (juce::uint8)127), 0);
    }

    // Silence means both halves: a zero peak over all channels and no MIDI event left, so a note
    // passed through also counts as sound.
    bool isSilent() const { return audio.getMagnitude (0, audio.getNumSamples()) == 0.0f && midi.isEmpty(); }

    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

} // namespace

// The order is the master, then five parameters a column, then three for video: 1 + 8 * 5 + 3 =
// 44. Column n starts at 1 + (n - 1) * 5, so volume 8 is at 36 and filter 8 at 40.
TEST (TorvaneShellProcessor, ListsFortyFourHostParametersInTheTablesOrder)
{
    CountingShell counting;
    const auto& parameters = counting.shell.getParameters();
    ASSERT_EQ (parameters.size(), 44);

    struct Expected
    {
        int index;
        const char* id;
        const char* name;
        float defaultValue;
    };
    const Expected cases[] = {
        {0, "masterVolume", "Master Volume", 1.0f},
        {1, "volume1", "Volume 1", 0.7f},
        {2, "eqHi1", "Eq Hi 1", 0.5f},
        {3, "eqMid1", "Eq Mid 1", 0.5f},
        {4, "eqLow1", "Eq Low 1", 0.5f},
        {5, "filter1", "Filter 1", 0.5f},
        {36, "volume8", "Volume 8", 0.7f},
        {40, "filter8", "Filter 8", 0.5f},
        {41, "videoFxOnOff", "Video Fx On/Off", 0.0f},
        {42, "videoFxX", "Video Fx X", 0.5f},
        {43, "videoFxY", "Video Fx Y", 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[c.index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), c.id);
        EXPECT_EQ (parameter->getName (100), c.name);
        // Asked through the base class, as AudioParameterFloat makes its own override private.
        EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue(),
                         c.defaultValue);
        // With a range of 0 to 1 the plain value and the normalised default are the same number,
        // so one expected value serves both checks.
        EXPECT_FLOAT_EQ (parameter->get(), c.defaultValue);
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        // An interval of 0 means no snapping: the host can set any value in the range.
        EXPECT_EQ (parameter->range.interval, 0.0f);
    }

    // The records hand out the same objects, column by column.
    juce::AudioParameterFloat* master = nullptr;
    // Index 2 is the third column, which starts at 1 + 2 * 5 = 11 with its volume and ends at 15
    // with its filter. Comparing pointers shows that the records refer to the host's own
    // parameters and not to copies.
    std::vector<ColumnHostParameters> columns;
    VideoHostParameters video;
    counting.shell.getHostParameters (master, columns, video);
    ASSERT_EQ (columns.size(), 8u);
    EXPECT_EQ (master, parameters[0]);
    EXPECT_EQ (columns[2].volume, parameters[11]);
    EXPECT_EQ (columns[2].filter, parameters[15]);
    EXPECT_EQ (video.videoFxOnOff, parameters[41]);
    EXPECT_EQ (video.videoFxY, parameters[43]);
}

// Two more columns move the video parameters by ten: 1 + 10 * 5 = 51 is the first of them, 50 is
// the last column's filter, and the total is 54.
TEST (TorvaneShellProcessor, WithoutSelkirtItHasTenColumnsAndFiftyFourParameters)
{
    CountingShell counting (TorvaneShellProcessor::kStartDelayMs, withSelkirt (false));
    const auto& parameters = counting.shell.getParameters();
    ASSERT_EQ (parameters.size(), 54);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (parameters[51])->getParameterID(), "videoFxOnOff");
    EXPECT_EQ (parameters[50]->getName (100), "Filter 10");
}

// A host may ask all this while merely scanning, so none of the answers may call the factory. The
// shell counts as waiting even though no prepare has come yet.
TEST (TorvaneShellProcessor, AnswersTheHostAtOnceAndStartsNothing)
{
    CountingShell counting;
    auto& shell = counting.shell;

    EXPECT_EQ (shell.getName(), "selkirt_au");
    EXPECT_TRUE (shell.acceptsMidi() && shell.producesMidi() && shell.hasEditor());
    EXPECT_EQ (shell.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (shell.getNumPrograms(), 1);
    EXPECT_EQ (shell.getCurrentProgram(), 0);
    EXPECT_TRUE (shell.getProgramName (0).isEmpty());
    EXPECT_EQ (shell.getTotalNumInputChannels(), 2);
    EXPECT_EQ (shell.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (shell.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (shell.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (shell.isWaitingToStart());
    EXPECT_EQ (shell.getStartDelayMs(), 4000);
    EXPECT_EQ (counting.made, 0);
}

// The host gets zero bytes to store, and bytes it hands back change neither the next saved state
// nor the master volume, which keeps its default of 1.
TEST (TorvaneShellProcessor, SavesAnEmptyStateAndIgnoresARestoredOne)
{
    CountingShell counting;
    juce::MemoryBlock state;
    counting.shell.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);

    const char data[] = "a document's data";
    counting.shell.setStateInformation (data, (int)sizeof (data));
    counting.shell.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);
    EXPECT_FLOAT_EQ (counting.shell.getParameters()[0]->getValue(), 1.0f);
}

// The shell must keep the rate and block size until the processor exists, then pass them on once.
TEST (TorvaneShellProcessor, APrepareThenTheTimerMakesTheProcessorOncePreparedWithTheStoredValues)
{
    CountingShell counting (50);
    counting.shell.prepareToPlay (48000.0, 256);
    EXPECT_EQ (counting.made, 0);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return counting.made > 0; }));
    // More than twice the 50 ms delay, so a timer that kept firing would show up as a second
    // processor.
    testing_support::drainMessages (std::chrono::milliseconds (120));
    EXPECT_EQ (counting.made, 1);
    EXPECT_FALSE (counting.shell.isWaitingToStart());
    ASSERT_EQ (counting.real()->prepares.size(), 1u);
    EXPECT_EQ (counting.real()->prepares[0].sampleRate, 48000.0);
    EXPECT_EQ (counting.real()->prepares[0].blockSize, 256);

    HostBlock block;
    counting.shell.processBlock (block.audio, block.midi);
    EXPECT_EQ (counting.real()->blocks, 1);
}

// The editor request replaces the timer's work. As the host never prepared, there are no stored
// values to pass on and the new processor gets no prepare.
TEST (TorvaneShellProcessor, AnEditorMakesTheProcessorAtOnceAndTheTimerNeverFires)
{
    CountingShell counting (50);
    // The caller owns the editor. Declared after the shell, it is destroyed before it, as JUCE
    // requires of an editor and its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (counting.made, 1);
    EXPECT_FALSE (counting.shell.isWaitingToStart());
    EXPECT_TRUE (counting.real()->prepares.empty());

    testing_support::drainMessages (std::chrono::milliseconds (150));
    EXPECT_EQ (counting.made, 1);

    // The host's own bookkeeping follows the editor it deletes, and a new one can be asked for.
    editor.reset();
    EXPECT_EQ (counting.shell.getActiveEditor(), nullptr);
    // The second editor is served by the processor already made, so the count stays at 1.
    editor.reset (counting.shell.createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);
    EXPECT_EQ (counting.made, 1);
}

// Early releases are dropped, not kept and replayed on the new processor. Once it exists, a
// prepare goes straight through, and of two releases in a row just the first is forwarded, as the
// second finds nothing prepared.
TEST (TorvaneShellProcessor, AReleaseBeforeTheProcessorExistsDoesNothingAndALaterPrepareReachesIt)
{
    CountingShell counting (50);
    counting.shell.releaseResources();
    counting.shell.releaseResources();
    std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
    ASSERT_NE (counting.real(), nullptr);
    EXPECT_EQ (counting.real()->releases, 0);

    counting.shell.prepareToPlay (44100.0, 512);
    ASSERT_EQ (counting.real()->prepares.size(), 1u);
    EXPECT_EQ (counting.real()->prepares[0].sampleRate, 44100.0);
    EXPECT_TRUE (counting.real()->isPrepared());

    counting.shell.releaseResources();
    counting.shell.releaseResources();
    EXPECT_EQ (counting.real()->releases, 1);
    EXPECT_FALSE (counting.shell.isPrepared());
}

// An unusable rate still ends the preparation before it, but isn't forwarded: the record stays at
// one prepare through all four rates. The first of them undoes the 44100 Hz preparation, the
// others meet a shell already unprepared, and 48000 then arrives as the second entry.
TEST (TorvaneShellProcessor, APrepareAtARateThatIsNoneLeavesItUnpreparedAndSilentUntilOneWithARate)
{
    // The engine sizes its buffers by the rate (a negative one asks for more memory than there is).
    CountingShell counting (50);
    std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
    ASSERT_NE (counting.real(), nullptr);
    counting.shell.prepareToPlay (44100.0, 512);
    for (const double rate :
         {-44100.0, 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE (rate);
        counting.shell.prepareToPlay (rate, 512);
        EXPECT_EQ (counting.real()->prepares.size(), 1u);
        EXPECT_FALSE (counting.shell.isPrepared());
        EXPECT_FALSE (counting.real()->isPrepared());
        HostBlock block;
        counting.shell.processBlock (block.audio, block.midi);
        EXPECT_TRUE (block.isSilent());
    }
    counting.shell.prepareToPlay (48000.0, 256);
    ASSERT_EQ (counting.real()->prepares.size(), 2u);
    EXPECT_EQ (counting.real()->prepares[1].sampleRate, 48000.0);
    EXPECT_TRUE (counting.shell.isPrepared());
}

// The single release belongs between the two prepares: the first had nothing to undo, and the
// processor ends with the second's values.
TEST (TorvaneShellProcessor, TwoPreparesAreBothForwardedAndTheSecondReleasesFirst)
{
    CountingShell counting (50);
    std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
    counting.shell.prepareToPlay (44100.0, 512);
    counting.shell.prepareToPlay (96000.0, 1024);

    ASSERT_EQ (counting.real()->prepares.size(), 2u);
    EXPECT_EQ (counting.real()->prepares[1].sampleRate, 96000.0);
    EXPECT_EQ (counting.real()->releases, 1);
    EXPECT_EQ (counting.real()->getPreparedSampleRate(), 96000.0);
    EXPECT_EQ (counting.real()->getPreparedBlockSize(), 1024);
}

// The default delay of 4000 ms and the lack of any message loop here keep the timer from making a
// processor, so each case has exactly the state its two flags describe.
TEST (TorvaneShellProcessor, UntilAPreparedProcessorPlaysEveryBlockComesBackSilent)
{
    struct Case
    {
        const char* name;
        bool prepare;
        bool makeProcessor;
    };
    const Case cases[] = {
        {"before any prepare", false, false},
        {"prepared, waiting for the timer", true, false},
        {"processor made, never prepared", false, true},
        {"processor without a program", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CountingShell counting;
        if (c.prepare)
            counting.shell.prepareToPlay (44100.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (
            c.makeProcessor ? counting.shell.createEditorIfNeeded() : nullptr);
        HostBlock block;
        counting.shell.processBlock (block.audio, block.midi);
        EXPECT_TRUE (block.isSilent());
    }
}

// Covers a block before any prepare, a release before a prepare, and blocks of 4096 frames after a
// prepare for 128.
TEST (TorvaneShellProcessor, OddCallOrdersNeitherCrashNorAllocateOnTheAudioThread)
{
    CountingShell counting (50);
    HostBlock block (4096);

    {
        const testing_support::ScopedRealtimeCheck realtime;
        counting.shell.processBlock (block.audio, block.midi);
    }
    counting.shell.releaseResources();
    counting.shell.prepareToPlay (44100.0, 128);
    std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
    for (int i = 0; i < 3; ++i)
    {
        // Built before the realtime check begins, since its buffers allocate and would otherwise
        // be counted against the shell.
        HostBlock larger (4096); // larger than prepared
        const testing_support::ScopedRealtimeCheck realtime;
        counting.shell.processBlock (larger.audio, larger.midi);
    }
    // Each oversized block reached the processor as one call, not cut into pieces of 128. The
    // block played before the processor existed isn't among the three.
    EXPECT_EQ (counting.real()->blocks, 3);

    // Destroyed while its timer still runs.
    auto waiting = std::make_unique<CountingShell> (10000);
    waiting.reset();
}

// The processor is given at least two channels whatever the layout. A mono output then carries the
// mean of both sides, 0.4, while a stereo one keeps the left side's 0.2 on its first channel.
TEST (TorvaneShellProcessor, AMonoOutputGetsBothSidesOfTheStereoMixAndTheMonoInputReachesBoth)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    struct Case
    {
        const char* name;
        juce::AudioChannelSet input, output;
        float expected; // on the first output channel
    };
    const Case cases[] = {
        {"mono in, mono out", mono, mono, 0.4f},
        {"no input, mono out", juce::AudioChannelSet::disabled(), mono, 0.4f},
        {"stereo in, mono out", stereo, mono, 0.4f},
        {"stereo in, stereo out", stereo, stereo, CountingProcessor::kLeft},
        {"mono in, stereo out", mono, stereo, CountingProcessor::kLeft},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CountingShell counting;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        ASSERT_TRUE (counting.shell.setBusesLayout (layout));
        counting.shell.prepareToPlay (44100.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (counting.shell.createEditorIfNeeded());
        // Possible only after the editor request, which is what makes the processor.
        counting.real()->plays = true;

        // JUCE passes one buffer for input and output, as wide as the wider of the two. Mono in
        // and stereo out gives 2 channels with the input on the first; no input and mono out gives
        // 1.
        const int channels = std::max (c.input.size(), c.output.size());
        juce::AudioBuffer<float> audio (channels, 512);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), ch < c.input.size() ? 0.5f : 0.0f,
                                               512);
        juce::MidiBuffer midi;
        {
            // Widening a mono buffer to stereo must therefore use memory obtained before the
            // block.
            const testing_support::ScopedRealtimeCheck realtime;
            counting.shell.processBlock (audio, midi);
        }
        EXPECT_EQ (counting.real()->channelsSeen, std::max (2, channels));
        EXPECT_EQ (counting.real()->inputSeen, c.input.size() > 0 ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ (audio.getSample (0, 0), c.expected);
        // The last frame as well as the first, so that a mix that stopped partway through the
        // block would show.
        EXPECT_FLOAT_EQ (audio.getSample (0, 511), c.expected);
    }
}

// JACK's client library ends a client's audio thread, when the host deactivates the client, by cancelling the
// thread asynchronously, so that the cancellation may land in the middle of a block, where unwinding the
// block's code may end the whole host (it did in jalv at its quit: "terminate called without an active
// exception"). The thread ends only once the block has returned, and the host lives on.
TEST (TorvaneShellProcessor, AnAudioThreadCancelledMidBlockEndsAfterTheBlockAndTheHostLivesOn)
{
    // Lets the test know that the audio thread is in the block and keep it there. Both flags are
    // atomic because two threads share them.
    struct Gate
    {
        std::atomic<bool> inside{false}, released{false};

        // Spins without a system call, so the thread stays in plain code where an asynchronous
        // cancellation could act at any moment. Unwinding through noexcept would end the process.
        void holdUntilReleased() noexcept
        {
            inside = true;
            while (!released.load())
            {
            }
        }
    } gate;

    // A processor whose block waits inside the gate.
    struct HeldProcessor final : public TorvaneAudioProcessor
    {
        // Keeps a reference to the test's gate, which must outlive the shell that owns this
        // processor.
        HeldProcessor (TorvaneShellProcessor& owner, Gate& g)
            : TorvaneAudioProcessor (nullptr, &owner), gate (g)
        {
        }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
        {
            gate.holdUntilReleased();
        }
        Gate& gate;
    };

    TorvaneShellProcessor shell ([&gate] (TorvaneShellProcessor& owner)
                                 { return std::make_unique<HeldProcessor> (owner, gate); },
                                 getProductFeatures(), 50);
    shell.prepareToPlay (44100.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (shell.createEditorIfNeeded());

    // What the thread works on lives on the test's stack, so the thread must be joined before the
    // test returns.
    struct Audio
    {
        TorvaneShellProcessor& shell;
        HostBlock block;
    } audio{shell, HostBlock (512)};
    // Captures nothing, as pthread_create takes a plain function pointer; its data comes through
    // the argument.
    const auto run = [] (void* argument) -> void*
    {
        auto& a = *static_cast<Audio*> (argument);
        // Set from inside the thread because the call affects its caller alone. The default type
        // would wait for a cancellation point, which the gate's loop doesn't have.
        pthread_setcanceltype (PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
        for (;;)
            a.shell.processBlock (a.block.audio, a.block.midi);
        return nullptr;
    };
    pthread_t thread{};
    ASSERT_EQ (pthread_create (&thread, nullptr, run, &audio), 0);
    // Cancelling before this could hit the thread outside the block and prove nothing.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return gate.inside.load(); }));

    pthread_cancel (thread);
    void* result = nullptr;
    // A successful try also joins the thread, so whether it succeeded must be remembered for the
    // join below.
    const auto endedInside = testing_support::waitUntilWithoutMessageLoop (
        [&] { return pthread_tryjoin_np (thread, &result) == 0; }, std::chrono::milliseconds (200));
    EXPECT_FALSE (endedInside) << "the thread ended inside the block";
    // Released even if the expectation above failed, or a held thread would spin on and the join
    // would never return.
    gate.released = true;
    // Joining twice is undefined. Here the return of the join is itself the proof that the pending
    // cancellation acted once the block was over.
    if (!endedInside)
        pthread_join (thread, &result);
}

// Uses the shell's real factory instead of the counting one, which serves here just to provide an
// owner.
TEST (TorvaneAudioProcessor, ASecondInstanceGetsNoProgramShowsTheNoticeAndIsSilent)
{
    CountingShell counting;
    // Raised by hand instead of running a first program, and lowered right after the call so that
    // later tests don't find it set.
    pluginProgramExists = true; // the first instance's program
    auto second = TorvaneShellProcessor::createRealProcessor (counting.shell);
    pluginProgramExists = false;

    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getProgram(), nullptr);
    EXPECT_EQ (second->getSessionAudioProcessor(), nullptr);

    second->prepareToPlay (44100.0, 512);
    EXPECT_FALSE (second->areControllersSetUp());
    HostBlock block;
    second->processBlock (block.audio, block.midi);
    EXPECT_TRUE (block.isSilent());

    // The notice, at 1024 x 768, and the same content in every editor.
    std::unique_ptr<juce::AudioProcessorEditor> first (second->createEditor());
    auto* notice = dynamic_cast<juce::AlertWindow*> (second->getContentComponent());
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getName(), "One instance only");
    EXPECT_EQ (first->getWidth(), 1024);
    EXPECT_EQ (first->getHeight(), 768);
    EXPECT_EQ (notice->getParentComponent(), first.get());
    EXPECT_EQ (notice->getBounds(), first->getLocalBounds());
    // Deleting the editor must leave the notice alive, as the next editor shows the same object
    // under a new parent.
    first.reset();
    std::unique_ptr<juce::AudioProcessorEditor> again (second->createEditor());
    EXPECT_EQ (second->getContentComponent(), notice);
    EXPECT_EQ (notice->getParentComponent(), again.get());
}

// The bundles in real hosts: JUCE's own VST3 host in this process, and the LV2 tools of the system.

#include "application/ContentInstaller.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Under LeakSanitizer a bundle stays loaded until the process ends: the libraries it brought in (GL, V8,
// Ogre) and their frames then still have their names when the leak check runs at exit, so the reports of
// what they keep for the process match tests/lsan.supp. Unloaded with the bundle, they would be nameless.
int residentFlags()
{
#if defined(__SANITIZE_ADDRESS__)
    return RTLD_NODELETE;
#else
    return 0;
#endif
}

void keepResident (const char* library)
{
    if (residentFlags() != 0)
        dlopen (library, RTLD_NOW | RTLD_LOCAL | residentFlags());
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (juce::PluginDescription& description)
{
    // The host opens the same library again: the first load decides that it is never unloaded.
    keepResident (SELKIRT_VST3_LIBRARY);
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SELKIRT_VST3_BUNDLE);
    if (found.size() != 1)
        return nullptr;
    description = *found[0];
    juce::String error;
    return format.createInstanceFromDescription (description, 44100.0, 512, error);
}

/** The names of the top-level windows on the display (children of its root; empty for a window without
    one), or none without a display. */
std::optional<std::vector<std::string>> topLevelWindows()
{
    // libX11 is loaded as JUCE loads it, so that the tests need not link it.
    static auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    const char* name = std::getenv ("DISPLAY");
    if (library == nullptr || name == nullptr || *name == 0)
        return std::nullopt;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*) (void*);
    using DefaultRoot = unsigned long (*) (void*);
    using QueryTree =
        int (*) (void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*);
    // JUCE names its windows in UTF-8, which XFetchName does not give: the property's bytes are read.
    struct TextProperty
    {
        unsigned char* value;
        unsigned long encoding;
        int format;
        unsigned long items;
    };
    using GetName = int (*) (void*, unsigned long, TextProperty*);
    using Free = int (*) (void*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
    auto defaultRoot = reinterpret_cast<DefaultRoot> (dlsym (library, "XDefaultRootWindow"));
    auto queryTree = reinterpret_cast<QueryTree> (dlsym (library, "XQueryTree"));
    auto getName = reinterpret_cast<GetName> (dlsym (library, "XGetWMName"));
    auto release = reinterpret_cast<Free> (dlsym (library, "XFree"));
    if (openDisplay == nullptr || closeDisplay == nullptr || defaultRoot == nullptr || queryTree == nullptr ||
        getName == nullptr || release == nullptr)
        return std::nullopt;
    auto* display = openDisplay (name);
    if (display == nullptr)
        return std::nullopt;
    unsigned long root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const auto ok = queryTree (display, defaultRoot (display), &root, &parent, &children, &count);
    std::vector<std::string> names;
    for (unsigned int i = 0; ok != 0 && i < count; ++i)
    {
        TextProperty windowName{};
        const bool named = getName (display, children[i], &windowName) != 0 && windowName.value != nullptr;
        names.emplace_back (
            named ? std::string (reinterpret_cast<const char*> (windowName.value), windowName.items)
                  : std::string());
        if (windowName.value != nullptr)
            release (windowName.value);
    }
    if (children != nullptr)
        release (children);
    closeDisplay (display);
    if (ok == 0)
        return std::nullopt;
    return names;
}

/** The number of top-level windows named so on the display (0 without a display). */
int windowsNamed (const char* name)
{
    const auto windows = topLevelWindows();
    return windows ? (int)std::count (windows->begin(), windows->end(), name) : 0;
}

/** The number of top-level windows on the display, or -1 without a display. */
int topLevelWindowCount()
{
    const auto windows = topLevelWindows();
    return windows ? (int)windows->size() : -1;
}

/** The pack the library last loaded (DBInfo's lastLoadedPackId), or none while it cannot be read. */
std::optional<int> lastLoadedPack (const juce::File& library)
{
    sqlite3* db = nullptr;
    std::optional<int> pack;
    if (sqlite3_open_v2 (library.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2 (db, "SELECT lastLoadedPackId FROM DBInfo", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step (statement) == SQLITE_ROW)
            pack = sqlite3_column_int (statement, 0);
        sqlite3_finalize (statement);
    }
    sqlite3_close (db);
    return pack;
}

/** Starts `env` with the arguments (settings of the environment, then the command); 0 when it could not. */
pid_t startWithEnv (std::vector<std::string> arguments)
{
    arguments.insert (arguments.begin(), "env");
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    pid_t pid = 0;
    return posix_spawnp (&pid, "env", nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

/** Runs the application in home, as a new user's first start, until it has installed the default packs
    and shown the first of them; then has it quit. A failure says where it stopped and ends with the end of
    the application's log, which goes with the home. */
testing::AssertionResult runTheApplicationsFirstStart (const juce::File& home)
{
    const auto place = home.getFullPathName();
    const auto log = home.getChildFile ("application.log");
    const auto failure = [&log] (const std::string& what)
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeRange (0, lines.size() - 40);
        return testing::AssertionFailure() << "the application's first start " << what << "; its log ends:\n"
                                           << lines.joinIntoString ("\n");
    };
    // Its one-instance lock and socket go to the home too, so that no other run of it is met.
    const auto pid =
        startWithEnv ({("HOME=" + place).toStdString(), ("XDG_RUNTIME_DIR=" + place).toStdString(),
                       ("XDG_CONFIG_HOME=" + place).toStdString(), ("XDG_DATA_HOME=" + place).toStdString(),
                       "sh", "-c", "exec \"$0\" > \"$HOME/application.log\" 2>&1", SELKIRT_APP_PATH});
    if (pid == 0)
        return testing::AssertionFailure() << "the application could not be started";
    int status = 0;
    const auto running = [&] { return waitpid (pid, &status, WNOHANG) == 0; };

    // The application holds its library while it runs: it is read once the application has quit, which
    // a SIGTERM asks for once the imported pack is shown (the library has recorded it then).
    const auto up = testing_support::waitUntil (
        [&] { return !running() || log.loadFileAsString().contains ("Session: pack "); },
        std::chrono::seconds (120));
    if (!up)
        return failure ("showed no pack");
    if (!running())
        return failure ("ended by itself with status " + std::to_string (status));
    ::kill (pid, SIGTERM);
    bool ended = false;
    testing_support::waitUntil ([&] { return ended = !running(); }, std::chrono::seconds (60));
    if (!ended)
    {
        ::kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
        return failure ("did not end when asked");
    }
    if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return failure ("ended with status " + std::to_string (status) + " when asked");
    const auto library = home.getChildFile ("Videos/Halvorn/selkirt.torvanedb");
    const auto pack = lastLoadedPack (library);
    if (!pack || *pack <= 0)
        return failure ("left no pack recorded in its library");
    return testing::AssertionSuccess();
}

/** Sends the process's standard error to a file for the scope (the plug-in's log lines go there), and back
    after it. */
class StandardErrorToFile
{
public:
    explicit StandardErrorToFile (const juce::File& file) : log (file), saved (::dup (STDERR_FILENO))
    {
        const int descriptor =
            ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2 (descriptor, STDERR_FILENO);
        ::close (descriptor);
    }
    ~StandardErrorToFile()
    {
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
    }
    StandardErrorToFile (const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator= (const StandardErrorToFile&) = delete;

    bool contains (const char* text) const { return log.loadFileAsString().contains (text); }

private:
    juce::File log;
    int saved;
};

/** A host transport at 120 BPM in 4/4, playing from its start (advanced by the blocks played) or stopped at
    it. */
class HostTransport final : public juce::AudioPlayHead
{
public:
    explicit HostTransport (bool isPlaying) : playing (isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (playing);
        position.setBpm (120.0);
        position.setTimeSignature (TimeSignature{4, 4});
        position.setTimeInSamples (samples);
        position.setTimeInSeconds ((double)samples / 44100.0);
        position.setPpqPosition ((double)samples / 44100.0 * 2.0);
        position.setPpqPositionOfLastBarStart (std::floor ((double)samples / 44100.0 * 2.0 / 4.0) * 4.0);
        return position;
    }

    void advance (int frames) noexcept
    {
        if (playing)
            samples += frames;
    }

private:
    bool playing;
    juce::int64 samples = 0;
};

/** A host's blocks of 512 frames at the pace its audio device asks for them (a pad's media streams in on a
    thread of its own, which blocks asked for faster than real time would outrun), its transport moved on by
    them, and the count of the events the plug-in sent back to the host. */
class PacedBlocks
{
public:
    static constexpr int size = 512;

    explicit PacedBlocks (juce::AudioPluginInstance& plugin, HostTransport* hostTransport = nullptr)
        : instance (plugin), transport (hostTransport),
          block (std::max (2, plugin.getTotalNumOutputChannels()), size)
    {
    }

    /** Plays the next block, with the host's message if given; its peak. */
    float play (std::optional<juce::MidiMessage> fromHost = std::nullopt)
    {
        std::this_thread::sleep_until (began + std::chrono::microseconds (frame * 1000000 / 44100));
        block.clear();
        midi.clear();
        if (fromHost)
            midi.addEvent (*fromHost, 0);
        instance.processBlock (block, midi);
        if (transport != nullptr)
            transport->advance (size);
        frame += size;
        toHost += midi.getNumEvents();
        testing_support::drainMessages();
        return block.getMagnitude (0, size);
    }

    /** Plays until the program has bound the host's port (the pads' states come back to the host) and shown
        the library's pack (it says so in its log, written to the file); false when it did not. */
    bool untilThePackIsShown (const juce::File& logFile)
    {
        const StandardErrorToFile log (logFile);
        return testing_support::waitUntil (
            [&]
            {
                play();
                return toHost > 0 && log.contains ("Session: pack ");
            },
            std::chrono::seconds (90));
    }

    /** The frames played. */
    juce::int64 frame = 0;

private:
    juce::AudioPluginInstance& instance;
    HostTransport* transport;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int toHost = 0;
    const std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
};

} // namespace

// The bundle loaded by JUCE's VST3 host, with the program's folders in a home of its own.
class PluginHosts : public testing::Test
{
protected:
    void SetUp() override { instance = loadVst3 (description); }

    testing_support::TempDirectory home;
    testing_support::ScopedHome inHome{home.getFolder()};
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (PluginHosts, AVst3HostLoadsTheBundleWithItsIdentityAndParameters)
{
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (description.name, "selkirt_au");
    EXPECT_EQ (description.manufacturerName, "Halvorn");
    EXPECT_TRUE (description.isInstrument);

    // The 44 mixer parameters, then the bypass switch JUCE's VST3 wrapper gives every plug-in without one.
    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), 45);
    EXPECT_EQ (parameters[44]->getName (100), "Bypass");
    struct Expected
    {
        int index;
        const char* name;
        float defaultValue;
    };
    for (const auto& c : {Expected{0, "Master Volume", 1.0f}, Expected{1, "Volume 1", 0.7f},
                          Expected{2, "Eq Hi 1", 0.5f}, Expected{41, "Video Fx On/Off", 0.0f},
                          Expected{42, "Video Fx X", 0.5f}, Expected{43, "Video Fx Y", 0.5f}})
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (parameters[c.index]->getName (100), c.name);
        EXPECT_NEAR (parameters[c.index]->getDefaultValue(), c.defaultValue, 1.0e-6);
    }

    // Before the program runs, what the host sends comes back as silence.
    instance->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (std::max (2, instance->getTotalNumOutputChannels()), 512);
    for (int c = 0; c < block.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.25f, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 23, (juce::uint8)127), 0);
    instance->processBlock (block, midi);
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
    instance->releaseResources();
}

TEST_F (PluginHosts, AVst3HostOpensTheEditorWhichStartsTheProgramAndPlays)
{
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1024);
        EXPECT_EQ (editor->getHeight(), 768);
        editor->addToDesktop (0);
        editor->setVisible (true);
        testing_support::drainMessages (std::chrono::milliseconds (200));
    }

    juce::AudioBuffer<float> block (std::max (2, instance->getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        block.clear();
        instance->processBlock (block, midi);
    }
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
    instance->releaseResources();
    instance.reset();
}

// A host may set the plug-in up, play it and delete it without ever asking for its editor: the program
// starts all the same, and puts no window on the display.
TEST_F (PluginHosts, AHostThatNeverAsksForTheEditorGetsAProgramAndNoWindow)
{
    ASSERT_NE (instance, nullptr);
    const auto windowsBefore = topLevelWindowCount();
    instance->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (std::max (2, instance->getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    const auto play = [&]
    {
        block.clear();
        midi.clear();
        instance->processBlock (block, midi);
        testing_support::drainMessages();
    };

    // Loading touches no file: the program's first files in the home say that it has started.
    const auto started = [&]
    { return home.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") > 0; };
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            play();
            return started();
        },
        std::chrono::seconds (90)));
    for (int i = 0; i < 100; ++i)
        play();

    EXPECT_EQ (topLevelWindowCount(), windowsBefore);
    instance->releaseResources();
    instance.reset();
    testing_support::drainMessages (std::chrono::milliseconds (50));
}

// A host on a machine with no display at all (a render server, a batch job) loads the plug-in and plays it:
// the test above runs again in a process of its own, whose environment names no display. JUCE then tries
// ":0.0", which on a shared machine may be another user's display: where it may, the process gets network
// and socket folders of its own, so that no display is there to be found.
TEST (PluginHostsWithoutADisplay, AHostThatNeverAsksForTheEditorLoadsAndPlaysThePlugIn)
{
    testing_support::TempDirectory scratch;
    const auto log = scratch.getFolder().getChildFile ("host.log");
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const auto run = std::string (R"(exec "$0" "$1" > "$2" 2>&1)");
    const auto script =
        "if unshare -n -m true 2>/dev/null; then exec unshare -n -m sh -c 'mount -t tmpfs none "
        "/tmp/.X11-unix 2>/dev/null; " +
        run + "' \"$0\" \"$1\" \"$2\"; fi; " + run;
    const auto pid = startWithEnv (
        {"-u", "DISPLAY", "-u", "XAUTHORITY", "-u", "WAYLAND_DISPLAY", "-u", "GTEST_OUTPUT", "-u",
         "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS", "sh", "-c", script, self.toStdString(),
         "--gtest_filter=PluginHosts.AHostThatNeverAsksForTheEditorGetsAProgramAndNoWindow",
         log.getFullPathName().toStdString()});
    ASSERT_NE (pid, 0);
    int status = 0;
    const auto ended = testing_support::waitUntil ([&] { return waitpid (pid, &status, WNOHANG) == pid; },
                                                   std::chrono::seconds (240));
    if (!ended)
    {
        ::kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
    }
    const auto output = log.loadFileAsString();
    EXPECT_TRUE (ended) << output;
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
}

TEST (PluginLibrary, LoadingItStartsNoThreadAndTouchesNoFile)
{
    // Hosts load the library to scan it, and JUCE's LV2 helper loads it at build time without a display:
    // everything the program needs waits for the first instance.
    testing_support::TempDirectory home;
    const testing_support::ScopedHome inHome (home.getFolder());
    const auto threads = []
    { return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories); };

    const int before = threads();
    auto* library = dlopen (SELKIRT_LV2_LIBRARY, RTLD_NOW | RTLD_LOCAL | residentFlags());
    ASSERT_NE (library, nullptr) << dlerror();
    EXPECT_NE (dlsym (library, "lv2_descriptor"), nullptr);
    EXPECT_EQ (dlsym (library, "createPluginFilter"), nullptr) << "only the entry points are exported";
    EXPECT_EQ (threads(), before);
    EXPECT_EQ (home.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    dlclose (library);
}

// JACK's client library ends a client's audio thread, as the host deactivates the client (jalv at its quit),
// by cancelling the thread asynchronously, wherever it is: in the plug-in's block, or in the LV2 wrapper's
// code around it (its buffer copies, noexcept, its callback lock). A host of our own, in a process of its
// own, cancels its audio thread in the middle of its runs again and again, each time on a new thread, and
// then deactivates and deletes the plug-in: it lives to the end, as the plug-in lets a cancellation act only
// as its run returns.
// Not under ThreadSanitizer: its run-time cannot be cancelled asynchronously. Outside the plug-in's hold the
// audio thread is in instrumented code (the host's loop, the run's entry, the interceptors of the calls that
// hold the cancellation off), and a cancellation that lands while the run-time switches the thread's trace
// leaves the trace's lock held; the next thread given the dead thread's slot then waits for it at its start
// with the thread registry locked, and every thread started after it (the next audio thread, the program's)
// waits too. JACK's asynchronous cancellation of a client's thread meets the same limit in any host run
// under ThreadSanitizer.
TEST (PluginLibrary, AHostWhoseAudioThreadIsCancelledMidRunLivesOnAndDeletesThePlugIn)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP()
        << "ThreadSanitizer's run-time cannot be cancelled asynchronously: a cancellation in its trace "
           "switch leaves the trace's lock held, and the next thread started waits for it for good";
#endif
    testing_support::TempDirectory home;
    testing_support::ToolOptions options;
    options.withErrors = true;
    // The program the plug-in starts after a few seconds, should the host live that long, has a home of its
    // own.
    const auto place = home.getFolder().getFullPathName();
    const auto run = testing_support::runToolForOutput (
        {"env", "HOME=" + place, "XDG_RUNTIME_DIR=" + place, "XDG_CONFIG_HOME=" + place,
         "XDG_DATA_HOME=" + place, SELKIRT_CANCELLING_LV2_HOST, SELKIRT_LV2_LIBRARY, "200"},
        options);
    EXPECT_TRUE (run.succeeded()) << "the host ended with status " << run.exitCode << ":\n" << run.output;
    EXPECT_TRUE (run.output.contains ("deactivated and deleted the plug-in")) << run.output;
}

/** The peak of the first pad's sound in the application's default pack, as its file holds it. */
float firstPadFilePeak()
{
    const auto file = juce::File (SELKIRT_APP_PATH)
                          .getParentDirectory()
                          .getSiblingFile ("Resources")
                          .getChildFile ("Sample Packs/Starter Clicks/samples/click-quarters.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return 0.0f;
    juce::Range<float> ranges[2];
    reader->readMaxLevels (0, reader->lengthInSamples, ranges, 2);
    return std::max ({-ranges[0].getStart(), ranges[0].getEnd(), -ranges[1].getStart(), ranges[1].getEnd()});
}

// A new user's first start of the application installs the default packs and shows the first; the plug-in,
// loaded from there by a host living elsewhere, plays the first pad from the host's note 1 on channel 1
// (the pad's file at the column's and the master's gains), with a playing host transport and with none,
// and is silent again a bar after the note's release.
TEST_F (PluginHosts, AfterTheApplicationsFirstStartAHostNotePlaysTheFirstPadAndItsReleaseSilencesIt)
{
    instance.reset();
    ASSERT_TRUE (runTheApplicationsFirstStart (home.getFolder()));
    const auto filePeak = firstPadFilePeak();
    ASSERT_GT (filePeak, 0.0f);
    constexpr int blockSize = PacedBlocks::size;
    constexpr int bar = 4 * 44100 / 2; // 4/4 at 120 BPM

    enum class Host
    {
        playing,
        stopped,
        withoutPlayHead
    };
    for (const auto host : {Host::playing, Host::stopped, Host::withoutPlayHead})
    {
        SCOPED_TRACE (host == Host::playing   ? "a host transport playing at 120 BPM"
                      : host == Host::stopped ? "a stopped host transport"
                                              : "no play head");
        instance = loadVst3 (description);
        ASSERT_NE (instance, nullptr);
        HostTransport transport (host == Host::playing);
        if (host != Host::withoutPlayHead)
            instance->setPlayHead (&transport);
        instance->prepareToPlay (44100.0, blockSize);
        PacedBlocks blocks (*instance, &transport);
        const auto play = [&blocks] (std::optional<juce::MidiMessage> fromHost = std::nullopt)
        { return blocks.play (fromHost); };
        auto& frame = blocks.frame;
        ASSERT_TRUE (blocks.untilThePackIsShown (home.getFolder().getChildFile ("plug-in.log")));
        const auto& parameters = instance->getParameters();
        const auto gains = [&] { return filePeak * parameters[1]->getValue() * parameters[0]->getValue(); };
        auto expected = gains();

        // Held for two bars: it sounds within the first, at the expected peak.
        play (juce::MidiMessage::noteOn (1, 1, (juce::uint8)127));
        const auto pressed = frame - blockSize;
        juce::int64 onset = -1;
        float peak = 0.0f;
        while (frame - pressed < 2 * bar)
        {
            const auto level = play();
            if (onset < 0 && level > 0.5f * expected)
                onset = frame - blockSize - pressed;
            peak = std::max (peak, level);
        }
        EXPECT_GE (onset, 0) << "no sound in two bars";
        EXPECT_LE (onset, bar);
        // The pack's column levels, which the engine takes as the pack loads, reach the host's parameters
        // through its message thread a little later: they are read once the bars are played.
        expected = gains();
        EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), juce::Decibels::gainToDecibels (expected), 1.0)
            << "peak " << peak << ", expected " << expected;

        // A bar after the release it is silent, for a bar more.
        play (juce::MidiMessage::noteOff (1, 1));
        const auto released = frame - blockSize;
        float after = 0.0f;
        while (frame - released < 2 * bar)
        {
            const auto level = play();
            if (frame - blockSize - released >= bar)
                after = std::max (after, level);
        }
        EXPECT_LT (after, 1.0e-5f);

        instance->releaseResources();
        instance.reset();
        testing_support::drainMessages (std::chrono::milliseconds (50));
    }
}

// A library whose sound is missing: until the host asks for the editor the plug-in says so in its log and
// puts nothing on the desktop; then the "Missing files:" notice comes up, and the host deletes the instance
// while it is up: the notice goes with it and the host lives on.
TEST_F (PluginHosts, AHostDeletingTheInstanceWhileTheMissingFilesNoticeIsUpLivesOn)
{
    instance.reset();
    ASSERT_TRUE (runTheApplicationsFirstStart (home.getFolder()));
    {
        sqlite3* db = nullptr;
        const auto library = home.getFolder().getChildFile ("Videos/Halvorn/selkirt.torvanedb");
        ASSERT_EQ (sqlite3_open (library.getFullPathName().toRawUTF8(), &db), SQLITE_OK);
        const auto moved = home.getFolder().getChildFile ("moved-away.wav").getFullPathName();
        const auto sql =
            "UPDATE sampleTracks SET filePath = '" + moved.replace ("'", "''") + "' WHERE id = 1";
        EXPECT_EQ (sqlite3_exec (db, sql.toRawUTF8(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ (sqlite3_changes (db), 1);
        sqlite3_close (db);
    }

    instance = loadVst3 (description);
    ASSERT_NE (instance, nullptr);
    const auto windowsBefore = topLevelWindowCount(); // the host's own, with the instance loaded
    ASSERT_GE (windowsBefore, 0) << "the test needs a display";
    instance->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (std::max (2, instance->getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    const auto playUntil = [&] (const std::function<bool()>& done)
    {
        return testing_support::waitUntil (
            [&]
            {
                block.clear();
                midi.clear();
                instance->processBlock (block, midi);
                testing_support::drainMessages();
                return done();
            },
            std::chrono::seconds (90));
    };

    // Until the host asks for the editor the file is said in the log, and nothing is on the desktop.
    {
        const StandardErrorToFile log (home.getFolder().getChildFile ("plug-in.log"));
        EXPECT_TRUE (playUntil ([&] { return log.contains ("Missing file: "); })) << "the file was not said";
    }
    EXPECT_EQ (windowsNamed ("Missing files:"), 0);
    EXPECT_EQ (topLevelWindowCount(), windowsBefore);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (playUntil ([] { return windowsNamed ("Missing files:") == 1; })) << "no notice came up";

    editor.reset();
    instance->releaseResources();
    instance.reset();
    testing_support::drainMessages (std::chrono::milliseconds (200));
    EXPECT_LE (topLevelWindowCount(), windowsBefore) << "the notice outlived its instance";
    EXPECT_EQ (windowsNamed ("Missing files:"), 0);
}

// With the application's library (its first start's) found, no file of it is missing: while the plug-in
// shows the library's pack and plays its first pad, no "Missing files:" notice comes up.
TEST_F (PluginHosts, WithTheApplicationsLibraryNoMissingFilesNoticeComesUp)
{
    instance.reset();
    ASSERT_TRUE (runTheApplicationsFirstStart (home.getFolder()));
    instance = loadVst3 (description);
    ASSERT_NE (instance, nullptr);
    const auto windowsBefore = topLevelWindowCount(); // the host's own, with the instance loaded
    ASSERT_GE (windowsBefore, 0) << "the test needs a display";
    instance->prepareToPlay (44100.0, PacedBlocks::size);
    PacedBlocks blocks (*instance);
    ASSERT_TRUE (blocks.untilThePackIsShown (home.getFolder().getChildFile ("plug-in.log")));
    // The first pad's file is read: it sounds.
    blocks.play (juce::MidiMessage::noteOn (1, 1, (juce::uint8)127));
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return blocks.play() > 0.0f; }, std::chrono::seconds (60)));
    blocks.play (juce::MidiMessage::noteOff (1, 1));
    for (int i = 0; i < 100; ++i)
        blocks.play();
    EXPECT_EQ (topLevelWindowCount(), windowsBefore);

    // A notice waits for the editor: the host asks for it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    for (int i = 0; i < 100; ++i)
        blocks.play();
    EXPECT_EQ (windowsNamed ("Missing files:"), 0);
    editor.reset();
    instance->releaseResources();
    instance.reset();
    testing_support::drainMessages (std::chrono::milliseconds (50));
}

// The application's "Install as plugins" puts the built VST3 bundle into the user's "~/.vst3" under the
// plug-in's name; a VST3 host's scan of the installed bundle finds the plug-in there.
TEST (PluginInstall, AVst3HostsScanFindsThePlugInInTheInstalledBundle)
{
    testing_support::TempDirectory home;
    torvane_program::ContentInstaller::Places places;
    places.pluginBundleName = "Selkirt Pro Demo";
    places.pluginResourceName = juce::File (SELKIRT_VST3_RESOURCE_BUNDLE).getFileNameWithoutExtension();
    places.home = home.getFolder();
    places.resources = juce::File (SELKIRT_VST3_RESOURCE_BUNDLE).getParentDirectory();
    juce::StringArray said;
    torvane_program::ContentInstaller::Dialogs dialogs;
    dialogs.showMessage = [&said] (juce::MessageBoxIconType, const juce::String&, const juce::String& message)
    { said.add (message); };
    torvane_program::ContentInstaller installer (places, dialogs);
    installer.installPlugins();
    ASSERT_EQ (said.size(), 1);
    EXPECT_TRUE (said[0].startsWith ("Installation succeeded!")) << said[0];

    const auto installed = home.getFolder().getChildFile (".vst3/Selkirt Pro Demo.vst3");
    const auto library = installed.getChildFile ("Contents/x86_64-linux/Selkirt Pro Demo.so");
    EXPECT_TRUE (library.existsAsFile());
    keepResident (library.getFullPathName().toRawUTF8());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, installed.getFullPathName());
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "selkirt_au");
    EXPECT_EQ (found[0]->manufacturerName, "Halvorn");
    EXPECT_EQ (found[0]->fileOrIdentifier, installed.getFullPathName());

    // Its factory has the two classes: the processor and its controller.
    auto* module = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL | residentFlags());
    ASSERT_NE (module, nullptr) << dlerror();
    using ModuleEntry = bool (*) (void*);
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<ModuleEntry> (dlsym (module, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
    ASSERT_TRUE (entry != nullptr && getFactory != nullptr);
    ASSERT_TRUE (entry (module));
    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->countClasses(), 2);
    factory->release();
    if (auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
        exit();
    dlclose (module);
}

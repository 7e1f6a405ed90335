// The bundles in real hosts: JUCE's own VST3 host in this process, and the LV2 tools of the system.

#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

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

/** The number of top-level windows on the display (children of its root), or -1 without a display. */
int topLevelWindowCount()
{
    // libX11 is loaded as JUCE loads it, so that the tests need not link it.
    static auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    const char* name = std::getenv ("DISPLAY");
    if (library == nullptr || name == nullptr || *name == 0)
        return -1;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*) (void*);
    using DefaultRoot = unsigned long (*) (void*);
    using QueryTree =
        int (*) (void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*);
    using Free = int (*) (void*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
    auto defaultRoot = reinterpret_cast<DefaultRoot> (dlsym (library, "XDefaultRootWindow"));
    auto queryTree = reinterpret_cast<QueryTree> (dlsym (library, "XQueryTree"));
    auto release = reinterpret_cast<Free> (dlsym (library, "XFree"));
    if (openDisplay == nullptr || closeDisplay == nullptr || defaultRoot == nullptr || queryTree == nullptr ||
        release == nullptr)
        return -1;
    auto* display = openDisplay (name);
    if (display == nullptr)
        return -1;
    unsigned long root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const auto ok = queryTree (display, defaultRoot (display), &root, &parent, &children, &count);
    if (children != nullptr)
        release (children);
    closeDisplay (display);
    return ok != 0 ? (int)count : -1;
}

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

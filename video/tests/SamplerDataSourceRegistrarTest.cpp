#include "video/sources/CaptureBackend.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/core/SizePresets.h"

#include "foundation/tests/support/TestSupport.h"
#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace registrar_testing
{

/** Keeps a copy of every message the registrar posts. */
class RecordingCore : public video::CoreBase
{
public:
    void setOwner (void*) override {}
    void* getOwner() const override { return nullptr; }
    // Messages are stored in posting order and not acted on, so a test can check their number and
    // their sequence.
    void postMessage (const video::ControlMessage& message) override { posted.emplace_back (message); }

    std::vector<video::ControlMessage> posted;
};

/** Lists whatever names the test gives it; opens nothing. */
class NamesBackend : public video::CaptureBackend
{
public:
    // Gives the names as they stand at the moment of the call: a test makes a device come or go by
    // changing names before refreshDevices.
    juce::StringArray listDevices() override { return names; }
    // Fails in both ways a caller may look at, a null stream and an error text.
    std::unique_ptr<video::CaptureStream> openStream (int, juce::String& error) override
    {
        error = "not a camera";
        return nullptr;
    }

    juce::StringArray names;
};

// Counts whole-list change notices, which tells a rebuilt list from a refresh that found nothing
// new. The count is a plain int, so notices must arrive on the thread that reads it.
struct ChangeCounter : maquillage::DataSourceListener
{
    void dataSourceChanged (const maquillage::DataSourceBase*) override { ++changes; }
    int changes = 0;
};

// Looks the list up afresh at each call. The result is dereferenced unchecked, so a registrar must
// be alive to have the URI registered; the reference cast throws std::bad_cast if the source is of
// another type.
maquillage::DataSource& source (const char* uri)
{
    return dynamic_cast<maquillage::DataSource&> (
        *maquillage::DataSourceRegistry::getInstance().getDataSource (uri));
}

// The display text of an item is its property named "default".
juce::String text (const char* uri, int index)
{
    return source (uri).getStringAt (index, "default");
}

// Transition and effect items carry this beside their text; for a transition it is also the value
// the core is sent.
juce::String shaderUri (const char* uri, int index)
{
    return source (uri).getStringAt (index, "shaderUri");
}

// Walked twice by the first test: all must be registered while the registrar lives and gone after
// it.
constexpr const char* allNames[] = {"data://video/all_transitions",
                                    "data://video/transitions",
                                    "data://video/default_transitions",
                                    "data://video/fx",
                                    "data://video/all_fx",
                                    "data://video/default_fx",
                                    "data://video/mixer/AV",
                                    "data://video/fx1/AV",
                                    "data://video/fx2/AV",
                                    "data://video/devices"};

class SamplerDataSourceRegistrarTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so backend is a complete object when its address
    // is installed, and it is in place before a test makes a registrar.
    SamplerDataSourceRegistrarTest() { video::CaptureBackend::setCurrent (&backend); }
    // The body runs before the members are destroyed, so the global pointer is cleared while
    // backend still exists.
    ~SamplerDataSourceRegistrarTest() override { video::CaptureBackend::setCurrent (nullptr); }

    // Makes a registrar and swallows the messages of its initial selections, so that a test starts
    // with an empty record. Device names and effect files wanted in the initial lists have to be
    // set up before this call.
    std::unique_ptr<video::SamplerDataSourceRegistrar> make()
    {
        auto registrar = std::make_unique<video::SamplerDataSourceRegistrar> (core, effects.getFolder());
        EXPECT_TRUE (skin_data_testing::deliverPosted());
        core.posted.clear();
        return registrar;
    }

    // A registrar is a local of the test body, so it is destroyed before the core it was given.
    RecordingCore core;
    NamesBackend backend;
    testing_support::TempDirectory effects;
};

} // namespace registrar_testing

using registrar_testing::SamplerDataSourceRegistrarTest;
using namespace registrar_testing;

TEST_F (SamplerDataSourceRegistrarTest, PublishesTheTenListsUntilItGoes)
{
    backend.names = {"Cam A"};
    {
        // Built directly instead of through make(), which would clear the two start messages
        // checked below.
        video::SamplerDataSourceRegistrar registrar (core, effects.getFolder());
        // Registration is the constructor's own work: no message has been delivered at this point.
        for (const auto* uri : allNames)
            EXPECT_TRUE (maquillage::DataSourceRegistry::getInstance().isRegistered (uri)) << uri;

        // The first transition and effect position 0 are selected at start; the core hears both once the
        // selections are delivered.
        ASSERT_TRUE (skin_data_testing::deliverPosted());
        ASSERT_EQ (core.posted.size(), 2u);
        EXPECT_EQ (core.posted[0].getId(), video::MessageId::SetTransition);
        EXPECT_EQ (core.posted[1].getId(), video::MessageId::SelectFx);
        EXPECT_EQ (source ("data://video/transitions").getFirstSelected(), 0);

        // Seven items make 0 to 6 the valid indices, which the wrapping test further down builds
        // on.
        for (const auto* uri :
             {"data://video/all_transitions", "data://video/transitions", "data://video/default_transitions"})
            EXPECT_EQ (source (uri).getNumItems(), 7) << uri;
        // fromUTF8 is needed because juce::String expects ASCII when built from a plain literal,
        // and this text ends in a multi-byte character.
        EXPECT_EQ (text ("data://video/transitions", 1), juce::String::fromUTF8 ("LAYERS \xe2\x86\x90"));
        EXPECT_EQ (source ("data://video/transitions").getStringAt (6, "iconUri"),
                   "Video::TransitionMultiply");
        EXPECT_EQ (text ("data://video/fx", 2), "COLOR EDGE");
        EXPECT_EQ (shaderUri ("data://video/all_fx", 12), "halvorn_fx_swirl/&time=1");
        // The built-in effects fill positions 0 to 17, so effect files start at 18.
        EXPECT_EQ (source ("data://video/default_fx").getNumItems(), 18);

        EXPECT_EQ (text ("data://video/mixer/AV", 2), "A+V");
        EXPECT_TRUE (source ("data://video/mixer/AV").getStringAt (0, "iconUri").isEmpty());
        EXPECT_EQ (source ("data://video/fx2/AV").getStringAt (2, "selectedIconUri"),
                   "Video::FxAudioVideoSelected");

        auto& devices = source ("data://video/devices");
        // This property belongs to the list itself and acts apart from the items' texts: the list
        // says ">>>Video Input" while its item 0 says "Cam A".
        EXPECT_EQ (devices.getProperties().getValue ("default"), ">>>Video Input");
        EXPECT_EQ (devices.getAvailabilityBehaviour(), 3);
        EXPECT_FALSE (devices.isPersistent());
        EXPECT_TRUE (source ("data://video/transitions").isPersistent());
        EXPECT_EQ (text ("data://video/devices", 0), "Cam A");
        EXPECT_EQ (devices.getFirstSelected(), 0);
    }
    // The block above has ended the registrar, and its destructor must have taken out every URI.
    for (const auto* uri : allNames)
        EXPECT_FALSE (maquillage::DataSourceRegistry::getInstance().isRegistered (uri)) << uri;
}

// Files ending in .glsl are found in subfolders too and listed under their upper-cased base names.
// A text that mentions cycleClock or barClock gets "?clock=true" after its path, any other a bare
// "?".
TEST_F (SamplerDataSourceRegistrarTest, EffectFilesFollowTheBuiltInsWithTheirClock)
{
    effects.file ("cycled.glsl").replaceWithText ("uniform float cycleClock;");
    // create() also makes the missing parent folder, which must exist before text can be written
    // into it.
    effects.file ("deep/barred.glsl").create();
    effects.file ("deep/barred.glsl").replaceWithText ("uniform float barClock;");
    effects.file ("plain.glsl").replaceWithText ("void main() {}");
    // Mentions a clock but has another extension, so it must not add a 22nd item.
    effects.file ("notes.txt").replaceWithText ("cycleClock");

    auto registrar = make();
    auto& all = source ("data://video/all_fx");
    // 18 built-ins and three files.
    ASSERT_EQ (all.getNumItems(), 21);
    // Keyed by name, so the order of the three files among themselves is left open.
    std::map<juce::String, juce::String> uris;
    for (int i = 18; i < 21; ++i)
        uris[text ("data://video/all_fx", i)] = shaderUri ("data://video/all_fx", i);
    EXPECT_EQ (uris["CYCLED"], effects.file ("cycled.glsl").getFullPathName() + "?clock=true");
    EXPECT_EQ (uris["BARRED"], effects.file ("deep/barred.glsl").getFullPathName() + "?clock=true");
    EXPECT_EQ (uris["PLAIN"], effects.file ("plain.glsl").getFullPathName() + "?");
    EXPECT_EQ (source ("data://video/fx").getNumItems(), 21);
}

TEST_F (SamplerDataSourceRegistrarTest, MissingEffectFolderGivesTheBuiltInsOnly)
{
    // The path is named but never created; construction must cope with that and still publish the
    // built-ins.
    video::SamplerDataSourceRegistrar registrar (core, effects.file ("absent"));
    EXPECT_EQ (source ("data://video/all_fx").getNumItems(), 18);
}

TEST_F (SamplerDataSourceRegistrarTest, TransitionIndexWrapsAndPostsItsUri)
{
    auto registrar = make();
    struct Case
    {
        int asked;
        int selected;
    };
    // The wrap is not a modulo: past the end goes to the first item, below zero to the last. With
    // seven items 9 gives 0, where 9 mod 7 would be 2, and -1 gives 6.
    for (const auto c : {Case{9, 0}, Case{-1, 6}, Case{3, 3}, Case{7, 0}})
    {
        // Item 0 is already selected after make(), so without this Case{9, 0} would ask for what
        // is there and no change would follow.
        source ("data://video/transitions").select (-1, true, false);
        core.posted.clear();
        registrar->selectTransition (c.asked);
        ASSERT_TRUE (skin_data_testing::deliverPosted());
        EXPECT_EQ (registrar->getSelectedTransition(), c.selected) << c.asked;
        ASSERT_EQ (core.posted.size(), 1u) << c.asked;
        EXPECT_EQ (core.posted[0].getId(), video::MessageId::SetTransition);
        // The message carries the shader URI of the selected item, not its index.
        EXPECT_EQ (core.posted[0].getValue0().toString(), shaderUri ("data://video/transitions", c.selected));
        EXPECT_EQ (registrar->getTransitionUri(), shaderUri ("data://video/transitions", c.selected));
        EXPECT_FALSE (registrar->transitionUsesTime());
    }
}

TEST_F (SamplerDataSourceRegistrarTest, ATransitionAskedForOnAnotherThreadIsSelectedOnTheMessageThread)
{
    auto registrar = make();
    struct SelectionWatch : maquillage::DataSourceListener
    {
        void selectionChanged (const maquillage::DataSourceBase*) override
        {
            // Stored before heard is raised, so a waiter that sees heard above zero reads the
            // answer of a notice that has come.
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            ++heard;
        }
        std::atomic<int> heard{0};
        std::atomic<bool> onMessageThread{false};
    } watch;
    auto& transitions = source ("data://video/transitions");
    transitions.addListener (&watch);
    // This thread is blocked in join() until the call returns, so selectTransition must not wait
    // for it to make the selection.
    std::thread ([&] { registrar->selectTransition (4); }).join();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return watch.heard.load() > 0; }));
    EXPECT_TRUE (watch.onMessageThread.load());
    EXPECT_EQ (registrar->getSelectedTransition(), 4);
    // watch is destroyed before registrar, so it must leave the list first or the list would keep
    // a dangling pointer.
    transitions.removeListener (&watch);
}

// With nothing selected both getters fall back on item 0, and reading them posts nothing to the
// core.
TEST_F (SamplerDataSourceRegistrarTest, NothingSelectedReadsAsTheFirstTransitionSilently)
{
    auto registrar = make();
    source ("data://video/transitions").select (-1, true, false);
    EXPECT_EQ (registrar->getTransitionUri(), "halvorn_sampler_transition_screen/");
    EXPECT_EQ (registrar->getSelectedTransition(), 0);
    EXPECT_TRUE (core.posted.empty());
}

TEST_F (SamplerDataSourceRegistrarTest, OnlyEffectPositionZeroPostsTheEffectSelection)
{
    auto registrar = make();
    auto& fx = source ("data://video/fx");
    // Position 3 is a genuine change of selection, yet the core must hear nothing of it.
    fx.select (3, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_TRUE (core.posted.empty());
    fx.select (0, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    ASSERT_EQ (core.posted.size(), 1u);
    EXPECT_EQ (core.posted[0].getId(), video::MessageId::SelectFx);
    EXPECT_EQ (core.posted[0].getTarget(), 0);
    EXPECT_EQ ((int)core.posted[0].getValue0(), 0);

    core.posted.clear();
    source ("data://video/mixer/AV").select (1, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_TRUE (core.posted.empty()) << "the assignment lists are only kept";
}

TEST_F (SamplerDataSourceRegistrarTest, DeviceRefreshRebuildsOnlyOnAChange)
{
    backend.names = {"Cam A"};
    auto registrar = make();
    ChangeCounter counter;
    auto& devices = source ("data://video/devices");
    devices.addListener (&counter);
    // Notices still pending from the start are let through here and then discarded, so the count
    // covers the refreshes alone.
    testing_support::drainMessages();
    counter.changes = 0;

    // The backend still lists the same names, so the list must stay as it is.
    registrar->refreshDevices();
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 0);

    backend.names = {"Cam A", "Cam B"};
    registrar->refreshDevices();
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 1);
    ASSERT_EQ (devices.getNumItems(), 2);
    EXPECT_EQ (text ("data://video/devices", 1), "Cam B");

    // The number of devices stays at two and one name differs, so comparing counts would miss this
    // change.
    backend.names = {"Cam C", "Cam B"};
    registrar->refreshDevices();
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (text ("data://video/devices", 0), "Cam C");

    // An empty answer is a change like the others: the list ends up with no items but stays
    // registered.
    backend.names.clear();
    registrar->refreshDevices();
    testing_support::drainMessages();
    EXPECT_EQ (devices.getNumItems(), 0);
    devices.removeListener (&counter);
}

// An index outside a table, negative or past its end, gives (0, 0), so callers can take that pair
// as "no such preset". Video sizes run from 0 to 6, capture sizes from 0 to 4.
TEST (SizePresetsTest, TablesAndTheirEnds)
{
    using Size = std::pair<int, int>;
    EXPECT_EQ (video::videoSizePreset (0), Size (426, 240));
    EXPECT_EQ (video::videoSizePreset (3), Size (1280, 720));
    EXPECT_EQ (video::videoSizePreset (6), Size (3840, 2160));
    EXPECT_EQ (video::videoSizePreset (7), Size (0, 0));
    EXPECT_EQ (video::videoSizePreset (-1), Size (0, 0));
    EXPECT_EQ (video::captureSizePreset (0), Size (320, 240));
    EXPECT_EQ (video::captureSizePreset (4), Size (1920, 1080));
    EXPECT_EQ (video::captureSizePreset (5), Size (0, 0));
}

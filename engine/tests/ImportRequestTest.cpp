#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "engine/import/ImportSession.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace import_request_test
{

using torvane_engine::ImportRequest;

/** The Collection as requests see it: records the import states set. */
class StateRecordingCollection : public torvane_engine::CollectionInterface
{
public:
    bool importPath (const juce::String&, const ImportRequest&) override { return true; }
    bool importSingleFile (const juce::File&, ImportRequest&) override { return false; }
    bool analyseTrack (juce::int64) override { return true; }
    void setImportState (bool running, const juce::String& text) override
    {
        states.push_back ({running, text});
    }
    // In milliseconds, while admitLength takes seconds: the default 100000.0 admits 100.0 and
    // refuses 101.0.
    double getMaximumSampleLength() const override { return maximum; }
    void showPackDetails (const juce::String&) override {}

    std::vector<std::pair<bool, juce::String>> states;
    double maximum = 100000.0;
};

/** A Session registered for the test's lifetime, recording the packs it is asked to load. */
class RecordingSession : public torvane_engine::ImportSession
{
public:
    // Registration is the only link between a request and this session, so the session must exist
    // before the requests meant to reach it.
    RecordingSession() { setExistingInstance (this); }
    // Unregistering keeps a later test from reaching a destroyed session through the global
    // instance.
    ~RecordingSession() override { setExistingInstance (nullptr); }

    // A null collection is how the session shows that it is shutting down; the session itself
    // stays registered, so a request still finds it and has to check.
    torvane_engine::CollectionInterface* getCollection() override { return dying ? nullptr : &collection; }
    void setSamplePackId (juce::int64 id) override { loadedPacks.push_back (id); }
    void loadImportedFiles (const ImportRequest&, int, int, int, juce::ThreadPoolJob*) override {}
    double getPackBpm() override { return 0.0; }
    torvane_engine::Video* getVideo() override { return nullptr; }

    StateRecordingCollection collection;
    std::vector<juce::int64> loadedPacks;
    bool dying = false;
};

// Not handed to a thread pool here: only its exit flag matters, which signalJobShouldExit sets
// without the job running.
class IdleJob : public juce::ThreadPoolJob
{
public:
    IdleJob() : juce::ThreadPoolJob ("idle") {}
    JobStatus runJob() override { return jobHasFinished; }
};

// Traces the state list through one request and its copy: construction makes it 1, copying leaves
// it at 1, the copy's destruction makes it 2 and the original's makes it 3. The copy carries
// loadAfterImport and packId, so each of the two destructions loads pack 7.
TEST (ImportRequest, ConstructionSetsRunningCopiesLeaveTheStateAndEveryDestructionClearsIt)
{
    RecordingSession session;
    {
        ImportRequest request;
        ASSERT_EQ (1u, session.collection.states.size());
        EXPECT_TRUE (session.collection.states[0].first);
        EXPECT_EQ ("", session.collection.states[0].second);

        request.loadAfterImport = true;
        request.packId = 7;
        {
            const ImportRequest copy (request);
            EXPECT_EQ (1u, session.collection.states.size());
            EXPECT_EQ (7, copy.packId);
        }
        ASSERT_EQ (2u, session.collection.states.size());
        EXPECT_FALSE (session.collection.states[1].first);
        EXPECT_EQ (std::vector<juce::int64> ({7}), session.loadedPacks);
    }
    EXPECT_EQ (3u, session.collection.states.size());
    EXPECT_EQ (std::vector<juce::int64> ({7, 7}), session.loadedPacks);

    {
        ImportRequest unloaded;
        unloaded.packId = 9; // not asked to load
    }
    EXPECT_EQ (2u, session.loadedPacks.size());

    // Emptied so that index 0 is the next construction's entry and index 1 the one from
    // setProgress.
    session.collection.states.clear();
    ImportRequest request;
    request.setProgress ("Importing a");
    ASSERT_EQ (2u, session.collection.states.size());
    EXPECT_TRUE (session.collection.states[1].first);
    EXPECT_EQ ("Importing a", session.collection.states[1].second);
}

TEST (ImportRequest, ADyingSessionOrNoneIsNeverTouched)
{
    {
        ImportRequest alone; // no Session: nothing to reach
        alone.loadAfterImport = true;
        alone.packId = 3;
        alone.setProgress ("x");
    }

    RecordingSession session;
    // Held by pointer so that reset can run the destructor at a chosen moment, after dying is set
    // but while the session is still registered.
    auto request = std::make_unique<ImportRequest>();
    request->loadAfterImport = true;
    request->packId = 7;
    // Drops the entry made by construction, so an empty list afterwards shows that destruction
    // added nothing.
    session.collection.states.clear();
    session.dying = true;
    request.reset();
    EXPECT_TRUE (session.collection.states.empty());
    EXPECT_TRUE (session.loadedPacks.empty());
}

TEST (ImportRequest, ModifierHeldFollowsTheLastRecordedModifiers)
{
    // The modifiers are process-wide state, so they are put back at the end for the tests that
    // follow.
    const auto saved = juce::ModifierKeys::currentModifiers;
    const std::vector<std::pair<juce::ModifierKeys, bool>> cases{
        {juce::ModifierKeys(), false},
        {juce::ModifierKeys::shiftModifier, true},
        {juce::ModifierKeys::ctrlModifier, true},
        {juce::ModifierKeys::altModifier, true},
        {juce::ModifierKeys::leftButtonModifier, false}};
    for (const auto& [keys, held] : cases)
    {
        juce::ModifierKeys::currentModifiers = keys;
        // Built anew for each case because the flag is settled during construction. A mouse button
        // shares the same flag word as the keys but does not count as held.
        const ImportRequest request;
        EXPECT_EQ (held, request.modifierHeld) << keys.getRawFlags();
    }
    juce::ModifierKeys::currentModifiers = saved;
}

TEST (ImportRequest, IsCancelledOnceItsJobIsAskedToStop)
{
    ImportRequest request;
    EXPECT_FALSE (request.isCancelled());
    IdleJob job;
    request.job = &job;
    EXPECT_FALSE (request.isCancelled());
    job.signalJobShouldExit();
    EXPECT_TRUE (request.isCancelled());
}

TEST (ImportRequest, TheLengthRuleAndItsReport)
{
    RecordingSession session;
    ImportRequest request;
    // Set by hand because construction takes it from the current modifiers, and a held modifier
    // lifts the length limit.
    request.modifierHeld = false;
    EXPECT_TRUE (request.admitLength ("/a/short.wav", 100.0));
    EXPECT_FALSE (request.admitLength ("/a/long.wav", 101.0));
    // A second refusal of the same path leaves a single entry in the report.
    EXPECT_FALSE (request.admitLength ("/a/long.wav", 101.0));
    EXPECT_EQ (juce::StringArray ({"/a/long.wav"}), request.lengthIgnored.getPaths());

    request.modifierHeld = true;
    EXPECT_TRUE (request.admitLength ("/a/other.wav", 500.0));
    request.modifierHeld = false;
    // A negative maximum means no limit, so 5000 seconds passes even without a modifier.
    session.collection.maximum = -1.0;
    EXPECT_TRUE (request.admitLength ("/a/other.wav", 5000.0));

    // The limit is given in milliseconds and printed in seconds, 100000.0 as 100s and 2500.0 as
    // 2.5s; the opening words change between one file and several.
    EXPECT_EQ ("This file has been ignored due to sample length restrisctions(100s):\nlong.wav\n",
               ImportRequest::makeIgnoredFilesMessage ({"long.wav"}, 100000.0));
    EXPECT_EQ ("These files were ignored due to sample length restrisctions(2.5s):\na.wav\nb.wav\n",
               ImportRequest::makeIgnoredFilesMessage ({"a.wav", "b.wav"}, 2500.0));
}

/** Records the alerts made, then makes them as usual. */
class AlertRecordingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& b1, const juce::String& b2,
                                          const juce::String& b3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associated) override
    {
        // Noted before the window is built; the base class then makes a real one, which the test
        // has to dismiss itself.
        alerts.push_back ({title, message});
        return juce::LookAndFeel_V4::createAlertWindow (title, message, b1, b2, b3, icon, numButtons,
                                                        associated);
    }

    std::vector<std::pair<juce::String, juce::String>> alerts;
};

TEST (ImportRequest, TheReportIsPostedFromAJobThreadAndShownOnTheMessageThread)
{
    AlertRecordingLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    RecordingSession session;

    ImportRequest request;
    request.modifierHeld = false;
    request.admitLength ("/x/long.wav", 101.0);
    request.admitLength ("/x/longer.wav", 102.0);
    // Has refused nothing, so its report must stay silent; an alert from it would break the count
    // of one below.
    const ImportRequest none;

    std::thread worker (
        [&]
        {
            none.reportIgnoredFiles();
            request.reportIgnoredFiles();
        });
    worker.join(); // never waits for the message thread

    EXPECT_TRUE (testing_support::waitUntil ([&] { return !lookAndFeel.alerts.empty(); }));
    ASSERT_EQ (1u, lookAndFeel.alerts.size());
    EXPECT_EQ ("Import error:", lookAndFeel.alerts[0].first);
    EXPECT_EQ ("These files were ignored due to sample length restrisctions(100s):\nlong.wav\nlonger.wav\n",
               lookAndFeel.alerts[0].second);

    // The alert is still open and modal: it is cancelled and the messages drained before the local
    // look and feel is detached and destroyed.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    testing_support::drainMessages (std::chrono::milliseconds (50));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace import_request_test

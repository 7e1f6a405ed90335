/*
 * Checks how a controller mapping loads its input and output sets from the bound controller's
 * document, writes edits back to it and tells its listeners. Recording doubles for the sets, the
 * mapping and the listeners append to one shared log, so a test can compare a single string that
 * fixes both what happened and in which order. Edits reach the document after a delay and the file
 * later still, so tests run messages before they look. Binding another controller settles pending
 * edits first. The last test checks how a control centre holds and releases mappings.
 */
#include "control/ControlCenter.h"
#include "control/ControllerMapping.h"
#include "control/XmlControllerDocument.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "control/tests/support/MappingSetDouble.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using control::ControllerMapping;
using controller_testing::documentText;
using Log = juce::StringArray;

// An input set that logs what the mapping asks of it: the element it reads and whether the mapping heard
// that read (it notifies, as a real read does), its writes and retries.
struct RecordingInput : control_testing::MappingSetDouble<control::EventMappingSet>
{
    // Keeps a reference, so the log must outlive the set.
    explicit RecordingInput (Log& sharedLog) : log (sharedLog) {}

    // The suffix tells whether anyone was listening during the read. To a listening mapping, the
    // notification would look like an edit and make it write back what it had just loaded, so
    // binding is expected to log "unheard".
    bool readMappings (const juce::XmlElement& element, control::AliasTranslator&) override
    {
        log.add ("input reads " + element.getTagName() + (getNumListeners() > 0 ? " heard" : " unheard"));
        mappings.clear();
        notifyMappingChanged();
        return true;
    }
    // The count is the part of the content that tests read back from the document, to see how many
    // edits were written.
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator&) override
    {
        log.add ("input writes");
        auto element = std::make_unique<juce::XmlElement> ("input-mappings");
        element->setAttribute ("count", (int)mappings.size());
        return element;
    }
    // Notifies although nothing was edited, so that a test can check that the mapping does not
    // take a retry for an edit.
    void retryUnresolvedMappings (int stamp, control::AliasTranslator&) override
    {
        log.add ("input retries " + juce::String (stamp));
        notifyMappingChanged();
    }
    void clearMappings() override
    {
        log.add ("input cleared");
        mappings.clear();
        notifyMappingChanged();
    }
    void setOutputMappingSet (control::OutputMappingSet* set) override
    {
        log.add (juce::String ("input learns its output set") + (set != nullptr ? "" : " (none)"));
    }

    Log& log;
};

struct RecordingOutput : control::OutputMappingSet
{
    RecordingOutput (Log& sharedLog, const control::FeedbackTable* expectedTable)
        : OutputMappingSet (nullptr), log (sharedLog), table (expectedTable)
    {
    }

    bool readMappings (const juce::XmlElement& element, control::AliasTranslator&) override
    {
        log.add ("output reads " + element.getTagName());
        return true;
    }
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator&) override
    {
        log.add ("output writes");
        auto element = std::make_unique<juce::XmlElement> ("output-mappings");
        element->setAttribute ("written", "yes");
        return element;
    }
    void retryUnresolvedMappings (int stamp, control::AliasTranslator&) override
    {
        log.add ("output retries " + juce::String (stamp));
    }
    void clearMappings() override { log.add ("output cleared"); }
    void sendDeviceEvent (const juce::String& name, int) override { log.add ("device " + name); }
    // Compares addresses, not contents, to tell whether the mapping passed on the very table that
    // was expected.
    void setFeedbackTable (const control::FeedbackTable& given) override
    {
        log.add (&given == table ? "output given the feedback table" : "output given another table");
    }

    Log& log;
    const control::FeedbackTable* table;
};

struct RecordingMapping : ControllerMapping
{
    RecordingMapping (Log& sharedLog, int32_t mappingKind, bool withOutput)
        : ControllerMapping (new RecordingInput (sharedLog),
                             withOutput ? new RecordingOutput (sharedLog, &feedbackTableOfSets()) : nullptr,
                             nullptr),
          log (sharedLog), kind (mappingKind)
    {
    }

    // Static because the constructor calls it for the base's arguments, before the members of this
    // object exist. It takes the table from an unrelated set, which works as long as input sets
    // give out one common table. The log comes before the set because the set refers to it.
    static const control::FeedbackTable& feedbackTableOfSets()
    {
        static Log unused;
        static RecordingInput any (unused);
        return any.getFeedbackTable();
    }

    int32_t getKind() const override { return kind; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
    // Logged so that the tests can place this hook: after the sets are loaded or cleared and
    // before the listeners hear.
    void controllerBound() override { log.add ("bound"); }

    // The cast holds because the constructor passes a RecordingInput in every case.
    RecordingInput& input() { return static_cast<RecordingInput&> (getInputMappings()); }

    Log& log;
    int32_t kind;
};

struct Listener : control::ControllerMappingListener
{
    Listener (Log& sharedLog, juce::String listenerName) : log (sharedLog), name (std::move (listenerName)) {}

    // Tells three cases apart: no controller, a controller without a document, and one with a
    // document, which is logged by its id. The id appears even when the mapping could not load
    // that document.
    void controllerChanged (const ControllerMapping*, core::Ref<control::Controller> controller) override
    {
        juce::String heard ("none");
        if (controller != nullptr)
            heard = controller->getDocument() != nullptr ? juce::String (controller->getId()) : "no document";
        log.add (name + " hears " + heard);
    }

    Log& log;
    juce::String name;
};

struct TestController : control::Controller
{
    // Takes ownership of the document, which may be null; such a controller counts as writable.
    explicit TestController (control::ControllerDocument* ownedDocument) : document (ownedDocument) {}

    control::ControllerDocument* getDocument() override { return document.get(); }
    bool isReadOnly() const override { return document != nullptr && document->isReadOnly(); }
    void paintIcon (juce::Graphics&, const juce::Rectangle<int>&) override {}

    std::unique_ptr<control::ControllerDocument> document;
};

// A document of a controller in a temporary file, bound through a controller that owns it.
struct Documents
{
    testing_support::TempDirectory temp;

    // Writes the file first, then builds a document on it and returns a controller that owns the
    // document. A kind other than "keyboard" is numbered as midi. The default input mappings hold
    // an old element: finding it later shows that the document's mappings were not overwritten,
    // and its absence shows that they were.
    core::Ref<control::Controller>
    custom (const juce::String& name, const juce::String& kind, const juce::String& id,
            const juce::String& mappings = "<input-mappings><old/></input-mappings>"
                                           "<output-mappings/>")
    {
        const auto file = temp.file (name + ".mappings");
        file.replaceWithText (documentText (kind, id, "major=\"1\" minor=\"0\"", mappings));
        const int kindNumber = kind == "keyboard" ? control::keyboardController : control::midiController;
        return core::Ref<control::Controller> (
            new TestController (new control::XmlControllerDocument (file, kindNumber, false)));
    }

    // Needs a controller that has a document; the pointer is not checked.
    juce::File fileOf (const core::Ref<control::Controller>& controller) const
    {
        return controller->getDocument()->getFile();
    }
};

struct Bound
{
    // Declared first and so destroyed last, because the mapping and both listeners refer to it.
    Log log;
    core::Ref<RecordingMapping> mapping;
    Listener first{log, "first"}, second{log, "second"};

    explicit Bound (int32_t kind = ControllerMapping::Kinds::midi, bool withOutput = true)
        : mapping (new RecordingMapping (log, kind, withOutput))
    {
        // The listeners are told in the order they are added, which the expected logs rely on.
        mapping->addListener (&first);
        mapping->addListener (&second);
    }
    // The listeners are declared after the mapping and are destroyed before it, so they must be
    // taken off while they still exist.
    ~Bound()
    {
        mapping->removeListener (&first);
        mapping->removeListener (&second);
    }

    // Hands over the entries since the last take and empties the log, so that each check covers
    // one step alone.
    Log take()
    {
        auto taken = log;
        log.clear();
        return taken;
    }
};

juce::String joined (const Log& log)
{
    return log.joinIntoString (" | ");
}

TEST (ControllerMapping, BindingLoadsBothSidesUnheardThenStartsTheDeviceAndTellsTheListeners)
{
    Documents documents;
    Bound bound;
    const auto deck = documents.custom ("deck", "midi", "7");
    const auto before = documents.fileOf (deck).loadFileAsString();

    // Both sets are loaded before the device starts. Then the input set gets its output set, the
    // bound hook runs, and the listeners come last, when everything is in place.
    bound.mapping->setController (deck);
    EXPECT_EQ (joined (bound.take()),
               "input reads input-mappings unheard | output reads output-mappings | "
               "device Startup | input learns its output set | bound | first hears 7 | "
               "second hears 7");
    EXPECT_EQ (bound.mapping->getController(), deck);

    // Rebinding the bound controller reads nothing and tells nobody.
    bound.mapping->setController (deck);
    EXPECT_TRUE (bound.take().isEmpty());

    // Loading is no edit: nothing is written back and the file is not saved.
    testing_support::drainMessages (std::chrono::milliseconds (1300));
    // The 1300 ms go well beyond the 800 ms that the edit test takes as the least time between an
    // edit and its save, so a save set off by loading would have had time to happen.
    EXPECT_TRUE (bound.take().isEmpty());
    EXPECT_EQ (documents.fileOf (deck).loadFileAsString(), before);

    // Another loadable controller starts the device again, and nothing shuts it down.
    const auto other = documents.custom ("other", "midi", "8");
    bound.mapping->setController (other);
    EXPECT_EQ (joined (bound.take()),
               "input reads input-mappings unheard | output reads output-mappings | "
               "device Startup | input learns its output set | bound | first hears 8 | "
               "second hears 8");
}

// A midi mapping can load nothing from these three, yet each becomes the bound controller:
// getController returns it and the listeners hear of it.
TEST (ControllerMapping, WhatCannotBeLoadedCountsAsNoControllerAndShutsTheDeviceDown)
{
    Documents documents;
    const auto keyboard = documents.custom ("keys", "keyboard", "3");
    const auto keyboardText = documents.fileOf (keyboard).loadFileAsString();
    const auto withoutDocument = core::Ref<control::Controller> (new TestController (nullptr));

    // The name labels a failing case, and heard is what a Listener should log for that controller.
    struct Case
    {
        const char* name;
        core::Ref<control::Controller> controller;
        const char* heard;
    };
    const Case cases[] = {
        {"a keyboard document on a MIDI mapping", keyboard, "3"},
        {"a controller without document", withoutDocument, "no document"},
        {"no controller", {}, "none"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Bound bound;
        // Binds a loadable controller first, so that there are mappings to clear and a started
        // device to shut down.
        bound.mapping->setController (documents.custom ("deck", "midi", "7"));
        bound.take();

        bound.mapping->setController (c.controller);
        EXPECT_EQ (joined (bound.take()),
                   "input cleared | device Shutdown | output cleared | bound | first hears " +
                       juce::String (c.heard) + " | second hears " + c.heard);
        EXPECT_EQ (bound.mapping->getController(), c.controller);

        // An edit while bound to it writes nothing into its document.
        bound.mapping->input().add (control_testing::keyMapping ('a', {}));
        testing_support::drainMessages (std::chrono::milliseconds (100));
        EXPECT_TRUE (bound.take().isEmpty());
    }
    // The short waits in the loop look for a write-back; this longer one gives a delayed save time
    // to happen, once for all the cases.
    testing_support::drainMessages (std::chrono::milliseconds (1200));
    EXPECT_EQ (documents.fileOf (keyboard).loadFileAsString(), keyboardText);
}

// Edits are gathered: one write-back puts all three into the document, and the save follows at
// least 800 ms after the last edit.
TEST (ControllerMapping, EditsInARowGiveOneWriteBackAndOneSave)
{
    using namespace std::chrono;
    Documents documents;
    Bound bound;
    const auto deck = documents.custom ("deck", "midi", "7");
    const auto file = documents.fileOf (deck);
    bound.mapping->setController (deck);
    bound.take();

    for (int key : {'a', 'b', 'c'})
        bound.mapping->input().add (control_testing::keyMapping (key, {}));
    // Taken after the last edit, so the lower bound checked below counts from there and not from
    // the first one.
    const auto editedAt = steady_clock::now();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return !bound.log.isEmpty(); }));
    // All three entries are expected in one take, so the write-back has to run in one piece. The
    // output set is given the feedback table before it is written.
    EXPECT_EQ (joined (bound.take()), "input writes | output given the feedback table | output writes");
    // The document in memory is up to date at this point, while the file follows later.
    const auto* mappings = deck->getDocument()->getInputMappings();
    ASSERT_NE (mappings, nullptr);
    EXPECT_EQ (mappings->getIntAttribute ("count"), 3);
    ASSERT_NE (deck->getDocument()->getOutputMappings(), nullptr);
    EXPECT_EQ (deck->getDocument()->getOutputMappings()->getStringAttribute ("written"), "yes");

    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return file.loadFileAsString().contains ("count=\"3\""); }));
    EXPECT_GE (steady_clock::now() - editedAt, milliseconds (800));
    EXPECT_TRUE (file.loadFileAsString().contains ("written=\"yes\""));
    EXPECT_FALSE (file.loadFileAsString().contains ("<old/>"));
    EXPECT_TRUE (testing_support::xmllintAccepts (file));
    // A second write-back for the same edits would show up as a new log entry in this time.
    testing_support::drainMessages (milliseconds (200));
    EXPECT_TRUE (bound.take().isEmpty());
}

// With a null output set, the device events, the feedback table and the step that links the two
// sets all drop out, when binding as well as when unbinding.
TEST (ControllerMapping, WithoutOutputSetOnlyTheInputMappingsAreWrittenAndNoDeviceHearsOfIt)
{
    Documents documents;
    Bound bound (ControllerMapping::Kinds::keyboard, false);
    const auto keys = documents.custom ("keys", "keyboard", "5");
    bound.mapping->setController (keys);
    EXPECT_EQ (joined (bound.take()),
               "input reads input-mappings unheard | bound | first hears 5 | second hears 5");

    bound.mapping->input().add (control_testing::keyMapping ('a', {}));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !bound.log.isEmpty(); }));
    EXPECT_EQ (joined (bound.take()), "input writes");

    bound.mapping->setController ({});
    EXPECT_EQ (joined (bound.take()), "input cleared | bound | first hears none | second hears none");
}

TEST (ControllerMapping, RetryingWritesNothingBackAndUnboundDoesNothing)
{
    Documents documents;
    Bound bound;
    // With no controller bound, the call does not reach the sets at all.
    bound.mapping->retryUnresolvedMappings (4);
    EXPECT_TRUE (bound.take().isEmpty());

    bound.mapping->setController (documents.custom ("deck", "midi", "7"));
    bound.take();
    bound.mapping->retryUnresolvedMappings (4);
    // The input double notifies during a retry, so a mapping that took this for an edit could log
    // "input writes" while the messages run.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (joined (bound.take()), "input retries 4 | output retries 4");
}

TEST (ControllerMapping, EditsPendingWhenAnotherControllerIsBoundGoToTheControllerLeft)
{
    Documents documents;
    Bound bound;
    const auto deck = documents.custom ("deck", "midi", "7");
    const auto other = documents.custom ("other", "midi", "8");
    bound.mapping->setController (deck);
    bound.mapping->input().add (control_testing::keyMapping ('a', {}));
    // Empties the log before any messages run, so the edit is still pending when the next
    // controller is bound.
    bound.take();

    bound.mapping->setController (other);
    // The write has to be the first entry: the pending edit must go to deck's document before
    // reading the other one replaces the contents of the set.
    EXPECT_TRUE (bound.take()[0] == "input writes");
    ASSERT_NE (deck->getDocument()->getInputMappings(), nullptr);
    // Loading deck emptied the double's list and one key was added after that, hence 1.
    EXPECT_EQ (deck->getDocument()->getInputMappings()->getIntAttribute ("count"), 1);
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return documents.fileOf (deck).loadFileAsString().contains ("count=\"1\""); }));

    // Nothing is left over for the new controller's document.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_TRUE (bound.take().isEmpty());
    EXPECT_NE (other->getDocument()->getInputMappings()->getChildByName ("old"), nullptr);

    // A controller whose file was deleted gets nothing written.
    bound.mapping->input().add (control_testing::keyMapping ('b', {}));
    other->getDocument()->setFile ({});
    bound.take();
    bound.mapping->setController (deck);
    // contains compares whole entries, so this looks for the input set's write and for nothing
    // else in the log.
    EXPECT_FALSE (bound.take().contains ("input writes"));
    EXPECT_NE (other->getDocument()->getInputMappings()->getChildByName ("old"), nullptr);
}

TEST (ControllerMapping, TheCentresTableKeepsOneActiveMappingOfAKindAndReleasesWhatItDrops)
{
    using Kinds = ControllerMapping::Kinds;
    // Declared ahead of the centre and the mappings, so it outlives the sets that refer to it.
    Log log;
    control::ControlCenter centre;
    const core::Ref<ControllerMapping> firstMidi (new RecordingMapping (log, Kinds::midi, true));
    const core::Ref<ControllerMapping> secondMidi (new RecordingMapping (log, Kinds::midi, true));

    centre.setControllerMapping (firstMidi);
    // One reference is the local handle, the other is the centre's.
    EXPECT_EQ (firstMidi->getReferenceCount(), 2);
    centre.setControllerMapping (secondMidi);
    EXPECT_EQ (centre.getNumControllerMappings (Kinds::midi), 1);
    // Setting a second midi mapping replaces the first and releases it, so the count falls from 2
    // to 1.
    EXPECT_EQ (firstMidi->getReferenceCount(), 1);
    EXPECT_EQ (centre.getControllerMapping (Kinds::midi, 0), secondMidi);
    EXPECT_EQ (centre.getControllerMapping (Kinds::keyboard, 0).get(), nullptr);
    EXPECT_EQ (centre.getControllerMapping (Kinds::midi, 1).get(), nullptr);

    const core::Ref<ControllerMapping> keys (new RecordingMapping (log, Kinds::keyboard, false));
    centre.setControllerMapping (keys);
    // Drops the mappings of both kinds; the counts of 1 below show that the local handles are the
    // last owners.
    centre.clearControllerMappings();
    EXPECT_EQ (centre.getNumControllerMappings (Kinds::midi), 0);
    EXPECT_EQ (centre.getNumControllerMappings (Kinds::keyboard), 0);
    EXPECT_EQ (secondMidi->getReferenceCount(), 1);
    EXPECT_EQ (keys->getReferenceCount(), 1);
}

} // namespace

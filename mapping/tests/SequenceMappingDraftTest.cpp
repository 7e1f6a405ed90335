/*
 * Checks a draft that writes a mapping into the live set while the user is still recording its
 * events, and that can put the set back. The draft takes events and parameters from an adapter and
 * replaces its own mapping in the set at each change. On confirmation it looks for other mappings
 * driven by the same events and asks whether to add, reassign or cancel. Doubles stand for the set
 * and the adapter, and the set's contents are compared as one line of text. Mappings are addressed
 * by control and position within that control, so each insertion or removal shifts the positions
 * behind it.
 */
#include "mapping/binding/SequenceMappingDraft.h"
#include "mapping/tests/support/AlertBoxTesting.h"

#include "control/tests/support/MappingSetDouble.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using control::ControlAddress;
using control::EventMapping;
using control::EventPtr;
using control::SequenceMappingDraft;
using Answer = SequenceMappingDraft::Answer;

// The device and the id are the two parts that describe() prints: control (5) appears as 1.5 and
// control (5, 2) as 2.5.
ControlAddress control (uint32_t id, uint32_t device = 1)
{
    return ControlAddress (ControlAddress::controlTag, 2, device, id);
}

EventPtr key (int code)
{
    return EventPtr (new control::KeyboardEvent (juce::KeyPress (code)));
}

// With no keys the result has a command alone, which is enough to name the target control of a
// draft.
EventMapping mappingOf (const ControlAddress& target, std::initializer_list<int> keys)
{
    EventMapping mapping;
    for (int code : keys)
        mapping.addEvent (key (code));
    mapping.addCommand (control::ControlCommand (target, control::ControlAction::trigger));
    return mapping;
}

// One value under a fixed object and key is enough to tell parameter sets apart in describe().
mapping::PresetParameters parametersOf (const juce::String& value)
{
    mapping::PresetParameters parameters;
    parameters.setObjectParameters ("knob", {{"value", value}});
    return parameters;
}

// A set whose mappings keep their parameters and names, and whose every event drives its mapping.
struct DraftSet : control_testing::MappingSetDouble<control::EventMappingSet>
{
    // Parallel to the mappings: index i means the same mapping in all three lists, so each
    // insertion and removal has to change all of them at the same index.
    std::vector<mapping::PresetParameters> parameters;
    std::vector<juce::String> names;
    int removals = 0;

    // Mappings belong to the same control if their first commands have the same address. The
    // counts are tested first because a mapping without a command has no first one to ask.
    static bool sameControl (const EventMapping& a, const EventMapping& b)
    {
        return a.getCommandCount() > 0 && b.getCommandCount() > 0 &&
               a.getFirstCommand().getAddress() == b.getFirstCommand().getAddress();
    }

    // Turns a position among the mappings of one control into an index in the whole set, or -1.
    // With controls 6, 5, 5 in the set, position 1 of control 5 is index 2. A negative position
    // means the last mapping of the control.
    int indexOf (const EventMapping& query, int position) const
    {
        if (position < 0)
            position = getMappingCount (query) - 1;
        for (size_t i = 0; i < mappings.size(); ++i)
            if (sameControl (mappings[i], query) && position-- == 0)
                return (int)i;
        return -1;
    }

    void insertMapping (const EventMapping& mapping, const mapping::PresetParameters& given,
                        int position) override
    {
        // Copies all the events but only the first command, which is the one that identifies the
        // control.
        EventMapping made;
        for (const auto& event : mapping.getEvents())
            made.addEvent (event);
        made.addCommand (mapping.getFirstCommand());
        // A position that is negative or not found appends to the whole set. Any other puts the
        // mapping in front of the one now at that position, which moves back by one along with
        // those after it.
        const auto at = position < 0 ? -1 : indexOf (mapping, position);
        const auto index = at < 0 ? mappings.size() : (size_t)at;
        mappings.insert (mappings.begin() + (long)index, made);
        parameters.insert (parameters.begin() + (long)index, given);
        names.insert (names.begin() + (long)index, juce::String());
        // Told after all three lists have grown, so a listener that reads the set at once finds
        // them in agreement.
        notifyMappingChanged();
    }

    void removeMapping (const EventMapping& query, int position) override
    {
        const auto index = indexOf (query, position);
        // A mapping that is not found changes nothing, is not counted as a removal and tells
        // nobody.
        if (index < 0)
            return;
        ++removals;
        mappings.erase (mappings.begin() + index);
        parameters.erase (parameters.begin() + index);
        names.erase (names.begin() + index);
        notifyMappingChanged();
    }

    // Replaces the parameters in place and, unlike an insertion or a removal, sends no notice of
    // change.
    void setMappingParameters (const EventMapping& query, int position,
                               const mapping::PresetParameters& given) override
    {
        if (const auto index = indexOf (query, position); index >= 0)
            parameters[(size_t)index] = given;
    }
    void getMappingParameters (const EventMapping& query, int position,
                               mapping::PresetParameters& out) const override
    {
        // If there is no such mapping, the caller's object keeps what it held.
        if (const auto index = indexOf (query, position); index >= 0)
            out = parameters[(size_t)index];
    }
    void setMappingName (const EventMapping& query, int position, const juce::String& name) override
    {
        if (const auto index = indexOf (query, position); index >= 0)
            names[(size_t)index] = name;
    }
    juce::String getMappingName (const EventMapping& query, int position) const override
    {
        const auto index = indexOf (query, position);
        return index >= 0 ? names[(size_t)index] : juce::String();
    }

    // Adds one entry for each event that matches, so a mapping with the same key twice is reported
    // twice. The lists are appended to, not cleared.
    bool findMappingsOfEvent (const control::Event& event, std::vector<EventMapping>& found,
                              std::vector<int>& positions) const override
    {
        for (size_t i = 0; i < mappings.size(); ++i)
            for (const auto& e : mappings[i].getEvents())
                if (e->getKey() == event.getKey())
                {
                    found.push_back (mappings[i]);
                    int position = 0;
                    // The position is the number of earlier mappings of the same control, the form
                    // indexOf takes. With controls 6, 5, 5, the mapping at index 2 gets position
                    // 1.
                    for (size_t j = 0; j < i; ++j)
                        position += sameControl (mappings[j], mappings[i]) ? 1 : 0;
                    positions.push_back (position);
                }
        return !found.empty();
    }

    void put (const EventMapping& mapping, const juce::String& value, const juce::String& name)
    {
        // Position -1 appends, which is why the name can be written to the last entry afterwards.
        insertMapping (mapping, parametersOf (value), -1);
        names.back() = name;
    }

    // "keys@control:parameter/name" for each mapping, in order.
    juce::String describe() const
    {
        juce::StringArray rows;
        for (size_t i = 0; i < mappings.size(); ++i)
        {
            juce::StringArray keys;
            for (const auto& e : mappings[i].getEvents())
                keys.add (e->getDescription (false));
            // An object without parameters gives an empty map, so the value is looked up only if
            // it is there and prints as nothing otherwise.
            const auto& knob = parameters[i].getObjectParameters ("knob");
            rows.add (keys.joinIntoString ("+") + "@" +
                      juce::String (mappings[i].getFirstCommand().getAddress().getDevice()) + "." +
                      juce::String (mappings[i].getFirstCommand().getAddress().getControlId()) + ":" +
                      (knob.count ("value") > 0 ? knob.at ("value") : juce::String()) + "/" + names[i]);
        }
        // Lower case throughout, so the expected texts do not depend on how a key's description is
        // capitalised.
        return rows.joinIntoString (" ").toLowerCase();
    }
};

// Plays the window's part: the flags decide whether the table and the preset have something to
// give, and the log records the order of calls the draft makes.
struct Adapter : control::EventSequenceLiveMappingEngineAdapter
{
    std::vector<EventPtr> learnt;
    bool complete = true;
    bool hasPreset = true;
    mapping::PresetParameters chosen = parametersOf ("new");
    juce::StringArray log;

    void setListening (bool listening) override { log.add (listening ? "listening" : "deaf"); }
    void showEvents (const std::vector<EventPtr>& events) override
    {
        log.add ("shows " + juce::String ((int)events.size()));
    }
    // An incomplete table returns false and leaves the caller's list as it was.
    bool getLearntEvents (std::vector<EventPtr>& events) override
    {
        if (complete)
            events = learnt;
        return complete;
    }
    void setPreset (mapping::MappingPreset*) override {}
    void loadParameters (const mapping::PresetParameters& parameters) override
    {
        const auto& knob = parameters.getObjectParameters ("knob");
        log.add ("loads " + (knob.count ("value") > 0 ? knob.at ("value") : juce::String()));
    }
    // As with the table, false means that there is nothing to take over and that the argument was
    // not written.
    bool getPresetParameters (mapping::PresetParameters& parameters) override
    {
        if (hasPreset)
            parameters = chosen;
        return hasPreset;
    }
    mapping::PresetListModel* getPresetList() override { return nullptr; }

    void learn (std::initializer_list<int> keys)
    {
        learnt.clear();
        for (int code : keys)
            learnt.push_back (key (code));
    }
};

// Owns what the drafts point to. Each test creates its draft after this object, so the draft is
// destroyed first.
struct Drafting
{
    DraftSet set;
    Adapter adapter;
    std::vector<juce::String> questions;
    Answer answer = Answer::cancel;

    std::unique_ptr<SequenceMappingDraft> draft (const ControlAddress& target, int position)
    {
        auto made = std::make_unique<SequenceMappingDraft> (&adapter, &set, mappingOf (target, {}), position);
        // Replaces the message box with an answer given during the call. The answer is read when
        // the question comes, so a test may still change it after making the draft.
        made->setQuestionFunction (
            [this] (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                    const std::function<void (Answer)>& answered)
            {
                questions.push_back (title + "|" + message + "|" + buttons.joinIntoString (","));
                answered (answer);
            });
        return made;
    }
};

// The draft's confirmation with the test's question, which answers at once.
bool confirm (SequenceMappingDraft& draft)
{
    // The callback refers to this local variable, which works only because the answer arrives
    // before confirmConflicts returns.
    bool confirmed = false;
    draft.confirmConflicts ([&confirmed] (bool answer) { confirmed = answer; });
    return confirmed;
}

TEST (SequenceMappingDraft, CancellingPutsTheSetBackAsItWas)
{
    Drafting d;
    d.set.put (mappingOf (control (6), {'d'}), "p3", "other");
    d.set.put (mappingOf (control (5), {'a'}), "p0", "zero");
    d.set.put (mappingOf (control (5), {'b'}), "p1", "one");
    d.set.put (mappingOf (control (5), {'c'}), "p2", "two");
    const auto before = d.set.describe();

    struct Case
    {
        const char* name;
        int position;
        const char* whileDrafting;
    };
    // A new mapping goes to the end of the set. The draft for position 2 takes the place of the
    // third mapping of control 5, so the old one is out of the set while drafting.
    const Case cases[] = {
        {"a new mapping", -1, "d@1.6:p3/other a@1.5:p0/zero b@1.5:p1/one c@1.5:p2/two x+y@1.5:new/named"},
        {"the mapping at position 2", 2, "d@1.6:p3/other a@1.5:p0/zero b@1.5:p1/one x+y@1.5:new/named"},
    };

    // The set is shared by both cases, so the second also depends on the first having been put
    // back completely.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto draft = d.draft (control (5), c.position);
        EXPECT_EQ (draft->getName(), c.position == 2 ? "two" : "");
        d.adapter.learn ({'x', 'y'});
        EXPECT_TRUE (draft->updateFromTable());
        // The same events a second time are no change, and the set is not written again.
        EXPECT_FALSE (draft->updateFromTable());
        draft->setName ("named");
        EXPECT_EQ (d.set.describe(), c.whileDrafting);

        EXPECT_TRUE (draft->revert());
        // The text includes order, parameters and names, so reverting has to restore all three and
        // not just the events.
        EXPECT_EQ (d.set.describe(), before);
    }
}

TEST (SequenceMappingDraft, AnExistingMappingIsLoadedIntoTheWindow)
{
    Drafting d;
    d.set.put (mappingOf (control (5), {'a', 'b'}), "old", "kept");
    auto draft = d.draft (control (5), 0);
    draft->loadExistingMapping();
    // The parameters are loaded before the events are shown, and the set itself has not been
    // changed yet.
    EXPECT_EQ (d.adapter.log.joinIntoString (","), "loads old,shows 2");
    EXPECT_EQ (draft->getName(), "kept");

    // An incomplete table or no preset installs nothing.
    d.adapter.complete = false;
    EXPECT_TRUE (draft->updateFromTable());
    // The old mapping has left the set, although there is nothing complete to put in its place.
    EXPECT_EQ (d.set.describe(), "");
    d.adapter.complete = true;
    d.adapter.hasPreset = false;
    d.adapter.learn ({'c'});
    // True although the set is empty both before and after: the result does not say that a mapping
    // was installed.
    EXPECT_TRUE (draft->updateFromTable());
    EXPECT_EQ (d.set.describe(), "");

    d.adapter.hasPreset = true;
    d.adapter.learn ({'d'});
    EXPECT_TRUE (draft->updateFromTable());
    d.adapter.chosen = parametersOf ("changed");
    // Takes new parameters without a change in the table. The name "kept" has survived the time
    // during which no mapping was in the set.
    draft->presetOptionChanged();
    EXPECT_EQ (d.set.describe(), "d@1.5:changed/kept");
}

TEST (SequenceMappingDraft, AMappingDrivenTwiceIsOneConflictAndIsRemovedOnce)
{
    Drafting d;
    d.set.put (mappingOf (control (7), {'a', 'b'}), "p", "");
    d.set.put (mappingOf (control (7), {'z'}), "q", "");
    auto draft = d.draft (control (5), -1);
    d.adapter.learn ({'a', 'b'});
    draft->updateFromTable();
    // Both learnt keys drive the same mapping, so the set's search reports it twice; the draft has
    // to count it once.
    EXPECT_EQ (draft->getConflictCount(), 1);

    d.answer = Answer::reassign;
    EXPECT_TRUE (confirm (*draft));
    ASSERT_EQ (d.questions.size(), 1u);
    EXPECT_TRUE (d.questions[0].startsWith ("Change event mapping|One event is already assigned to \"\".\n\n"
                                            "Do you still want to add or re-assign it to this group?|"));
    EXPECT_TRUE (d.questions[0].endsWith ("|Add,Re-assign,Cancel"));
    // A second removal at the same position would hit the wrong mapping: once a+b is gone, z is at
    // position 0 of control 7.
    EXPECT_EQ (d.set.removals, 1);
    EXPECT_EQ (d.set.describe(), "z@1.7:q/ a+b@1.5:new/");
    // Listening is off while the question is open, so keys pressed to answer it are not recorded,
    // and on again after the answer.
    EXPECT_EQ (d.adapter.log.joinIntoString (","), "deaf,listening");
}

TEST (SequenceMappingDraft, ReassigningRemovesTheConflictsAndNeverTheDraft)
{
    // The draft edits the first mapping of a control whose next two mappings it conflicts with: its insert
    // moves them behind it.
    Drafting d;
    d.set.put (mappingOf (control (5), {'m'}), "edited", "");
    d.set.put (mappingOf (control (5), {'a'}), "p1", "");
    d.set.put (mappingOf (control (5), {'b'}), "p2", "");
    auto draft = d.draft (control (5), 0);
    d.adapter.learn ({'a', 'b'});
    draft->updateFromTable();
    // The draft has replaced "edited" at position 0, which leaves its two conflicts at positions 1
    // and 2 of the same control.
    EXPECT_EQ (d.set.describe(), "a+b@1.5:new/ a@1.5:p1/ b@1.5:p2/");
    // The draft's own mapping holds both keys too but is not counted as a conflict with itself.
    EXPECT_EQ (draft->getConflictCount(), 2);

    d.answer = Answer::reassign;
    EXPECT_TRUE (confirm (*draft));
    EXPECT_TRUE (d.questions[0].contains ("Some events are already assigned to "));
    EXPECT_TRUE (d.questions[0].contains ("Do you still want to add or re-assign them to this group?"));
    // Removing position 1 moves the mapping of b from 2 to 1. A removal in ascending order with
    // the old positions would miss it, so the order or the positions have to allow for the shift.
    EXPECT_EQ (d.set.describe(), "a+b@1.5:new/");
}

TEST (SequenceMappingDraft, ItsOwnConflictBoxGoesWithTheDraftUnansweredAndItsButtonsStillAnswer)
{
    // A plug-in's host may delete the editor, and with it the draft, while the box is up.
    struct Case
    {
        const char* button; // empty: the draft is deleted
        bool confirmed;
        const char* after;
    };
    // Deleting the draft is not a revert: its mapping stays in the set, just as after Cancel. Only
    // Re-assign takes the other mapping out.
    for (const auto& c :
         {Case{"", false, "a@1.7:p/ a@1.5:new/"}, Case{"Add", true, "a@1.7:p/ a@1.5:new/"},
          Case{"Re-assign", true, "a@1.5:new/"}, Case{"Cancel", false, "a@1.7:p/ a@1.5:new/"}})
    {
        SCOPED_TRACE (c.button);
        Drafting d;
        d.set.put (mappingOf (control (7), {'a'}), "p", "");
        // Made without the question function of the fixture, so the draft opens its real box.
        auto draft =
            std::make_unique<SequenceMappingDraft> (&d.adapter, &d.set, mappingOf (control (5), {}), -1);
        d.adapter.learn ({'a'});
        draft->updateFromTable();
        mapping_testing::Confirmations answers;
        draft->confirmConflicts (answers.record());
        ASSERT_TRUE (draft->isAsking());
        auto* box = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Change event mapping");

        const juce::String pressed (c.button);
        // The draft is handed over as the owner, because the case with no button deletes it while
        // the box is still up.
        EXPECT_TRUE (mapping_testing::answerOrDeleteOwner (*box, pressed, draft));
        // Deletion leaves the callback uncalled, while each button calls it once, Cancel included.
        EXPECT_EQ (answers.count, pressed.isEmpty() ? 0 : 1);
        EXPECT_EQ (answers.last, c.confirmed);
        EXPECT_EQ (d.set.describe(), c.after);
    }
}

TEST (SequenceMappingDraft, AddKeepsTheConflictsAndCancelKeepsTheWindowOpen)
{
    for (auto answer : {Answer::add, Answer::cancel})
    {
        SCOPED_TRACE ((int)answer);
        Drafting d;
        d.set.put (mappingOf (control (7), {'a'}), "p", "");
        auto draft = d.draft (control (5), -1);
        d.adapter.learn ({'a'});
        draft->updateFromTable();
        d.answer = answer;
        EXPECT_EQ (confirm (*draft), answer == Answer::add);
        // The set is the same after both answers. Cancel only reports false and leaves the draft's
        // mapping installed, so undoing it takes a separate revert.
        EXPECT_EQ (d.set.describe(), "a@1.7:p/ a@1.5:new/");
    }

    Drafting quiet;
    auto draft = quiet.draft (control (5), -1);
    quiet.adapter.learn ({'a'});
    draft->updateFromTable();
    // Without a conflict the confirmation succeeds at once and no question is asked.
    EXPECT_TRUE (confirm (*draft));
    EXPECT_TRUE (quiet.questions.empty());
}

TEST (SequenceMappingDraft, OnceTheWindowIsAnsweredATableChangeOrANewDeviceLeavesTheSetAsTheAnswerLeftIt)
{
    // The driver thread still records events, and the window's notices are still posted, after its answer.
    const struct
    {
        const char* name;
        bool cancelled;
        const char* expected;
    } cases[] = {{"cancelled", true, "q@1.6:p/"}, {"confirmed", false, "q@1.6:p/ a+b@1.5:new/"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Drafting d;
        d.set.put (mappingOf (control (6), {'q'}), "p", "");
        auto draft = d.draft (control (5), -1);
        d.adapter.learn ({'a', 'b'});
        ASSERT_TRUE (draft->updateFromTable());
        if (c.cancelled)
            EXPECT_TRUE (draft->revert());
        else
        {
            EXPECT_TRUE (confirm (*draft));
            // Confirming alone does not end the recording here; this call does. A revert needs no
            // such call, as the check below holds for both cases.
            draft->stopLearning();
        }
        EXPECT_FALSE (draft->isLearning());

        // A different table would normally replace a+b with a+c; after the answer it has to be
        // ignored.
        d.adapter.learn ({'a', 'c'});
        EXPECT_FALSE (draft->updateFromTable());
        // A change of device takes the draft's mapping out of the old control while learning, so
        // the confirmed case would lose its mapping if this still had an effect.
        draft->setTargetDevice (2);
        EXPECT_EQ (d.set.describe(), c.expected);
    }
}

TEST (SequenceMappingDraft, AnotherTargetDeviceTakesTheMappingFromTheOldControl)
{
    Drafting d;
    // The same control id on another device is another control, so this mapping is no part of the
    // draft's positions before the change.
    d.set.put (mappingOf (control (5, 2), {'q'}), "there", "");
    auto draft = d.draft (control (5, 1), -1);
    d.adapter.learn ({'a'});
    draft->updateFromTable();
    EXPECT_EQ (d.set.describe(), "q@2.5:there/ a@1.5:new/");

    draft->setTargetDevice (2);
    // The mapping has left device 1 but is not yet on device 2; that takes the next update from
    // the table.
    EXPECT_EQ (d.set.describe(), "q@2.5:there/");
    EXPECT_EQ (draft->getCommandMapping().getFirstCommand().getAddress().getDevice(), 2u);

    // The events are the same as before, yet this counts as a change, since nothing is installed
    // at the new target.
    EXPECT_TRUE (draft->updateFromTable());
    EXPECT_EQ (d.set.describe(), "q@2.5:there/ a@2.5:new/");
}

TEST (SequenceMappingDraft, ConflictTextsAreQuotedAndJoined)
{
    // Commas separate all but the last two texts, which are joined by an ampersand; a single text
    // gets neither.
    const std::pair<juce::StringArray, const char*> cases[] = {
        {{"A"}, "\"A\"."},
        {{"A", "B"}, "\"A\" & \"B\"."},
        {{"A", "B", "C"}, "\"A\", \"B\" & \"C\"."},
    };
    for (const auto& [texts, joined] : cases)
        EXPECT_EQ (SequenceMappingDraft::joinConflictTexts (texts), joined);

    // The count is passed apart from the texts and selects the plural wording here, where a single
    // conflict reads "One event" and "it".
    EXPECT_EQ (SequenceMappingDraft::conflictMessage ({"A", "B"}, 2),
               "Some events are already assigned to \"A\" & \"B\".\n\n"
               "Do you still want to add or re-assign them to this group?");
}

} // namespace

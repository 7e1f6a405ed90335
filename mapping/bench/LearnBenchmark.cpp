// The learn and editor hot paths: applying a learnt event (the trial mapping removed, the conflicts put
// back, the event's mappings found and the trial installed) in a set of 500 mappings and in the keyboard
// set of 85; rebuilding the event mapping editor's tree per keystroke over 3,000 controls of 40 owners,
// with its categories closed and with one 200-control category open; filtering a list of 1,000
// controllers per keystroke and painting 20 of its rows.

#include "mapping/editor/ControllerListBoxModel.h"
#include "mapping/editor/EventMappingEditor.h"
#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/keyboard/KeyboardSingleEventLiveMappingEngineAdapter.h"
#include "mapping/learn/SingleEventLiveMappingEngine.h"
#include "mapping/tests/support/ControllerEditorFixtures.h"
#include "mapping/tests/support/KeyboardFixture.h"
#include "mapping/tests/support/TestPresets.h"

#include "mapping/bench/support/StepTiming.h"

#include "control/tests/support/MappingSetDouble.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using SharedSet = control_testing::MappingSetDouble<control::EventMappingSet>;

// An adapter that has a preset ready for whatever event is learnt and ignores the notifications.
// The timed work is then that of the engine and the set, with no choice of preset in it.
struct AlwaysPreset : control::SingleEventLiveMappingEngineAdapter
{
    mapping_testing::TestPreset preset{"Test", 1};
    mapping::PresetListModel* getPresetList() override { return nullptr; }
    void eventChanged (const control::Event&) override {}
    void loadMapping (const control::EventMapping&, const mapping::PresetParameters&) override {}
    // Succeeds on each call and fills in only the preset, no object parameters. The preset is a
    // member, so the address handed over is good for as long as the adapter lives.
    bool getPresetParameters (mapping::PresetParameters& parameters) override
    {
        parameters.setPreset (&preset);
        return true;
    }
    bool hasPresetToSelect() override { return false; }
    void selectPresetToSelect() override {}
};

// A key of the 85 of the keyboard set: a letter with one of four modifier sets.
juce::KeyPress keyNumber (int i)
{
    // Indexed by i / 26, so i must stay below 104; the callers here reach 99 at most. For example
    // i = 30 gives 30 / 26 = 1 and 30 % 26 = 4, which is shift with e.
    const int modifiers[] = {0, juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier};
    return juce::KeyPress ('a' + i % 26, modifiers[i / 26], 0);
}

// The 500 mappings share 100 keys, five to a key: step 7 learns a key already used by mappings 7,
// 107, 207, 307 and 407. The trial is for the fire control, which none of the 500 uses, so what
// they have in common with it is the key alone.
void ApplyALearntEventInATestSetOf500 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    keyboard_testing::Keyboard k;
    SharedSet set (&k.centre);
    for (int i = 0; i < 500; ++i)
    {
        auto m = set.mappingForControl (i % 2 == 0 ? k.deck.hold : k.deck.count);
        m.addEvent (control::EventPtr (new control::KeyboardEvent (keyNumber (i % 100))));
        // Put straight into the double's vector, whereas the keyboard set below is filled through
        // insertMapping with preset parameters.
        set.mappings.push_back (m);
    }
    AlwaysPreset adapter;
    control::SingleEventLiveMappingEngine engine (&adapter, &set, set.mappingForControl (k.deck.fire), -1);
    uint32_t now = 100000;
    // The engine reads the time from this variable by reference, so the benchmark decides how far
    // apart the events are and no real waiting enters the figure.
    engine.setClock ([&now] { return now; });

    mapping_bench::timeSteps (state, "Apply",
                              [&] (int step)
                              {
                                  // Moved on before the event is sent, so that each event arrives
                                  // 1000 ticks after the one before it and never at the same time.
                                  now += 1000;
                                  engine.eventReceived (control::KeyboardEvent (keyNumber (step % 100)));
                              });
}

// The same learning step against the real keyboard set. Here the 85 keys are all different, so a
// learnt key meets one existing mapping: step 30 learns shift with e, the key of mapping 30.
void ApplyALearntEventInTheKeyboardSetOf85 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    keyboard_testing::Keyboard k;
    control::KeyboardEventMappingSet set (&k.centre);
    auto& registry = control::KeyboardPresetRegistry::getInstance();
    for (int i = 0; i < 85; ++i)
    {
        auto m = set.mappingForControl (i % 2 == 0 ? k.deck.hold : k.deck.count);
        m.addEvent (control::EventPtr (new control::KeyboardEvent (keyNumber (i))));
        mapping::PresetParameters parameters;
        // The presets are looked up by name, so these strings have to match the names in the
        // registry exactly.
        parameters.initFromPreset (registry.findByName (i % 2 == 0 ? "Toggler Button" : "Inc.-Dec. Button"));
        set.insertMapping (m, parameters, -1);
    }

    // The list, the adapter and the engine each take a pointer to something declared before them.
    // Locals are destroyed in reverse, so the engine goes first and the set last.
    control::KeyboardPresetListModel list (&k.centre, set.mappingForControl (k.deck.fire));
    control::KeyboardSingleEventLiveMappingEngineAdapter adapter (&list);
    control::SingleEventLiveMappingEngine engine (&adapter, &set, set.mappingForControl (k.deck.fire), -1);
    uint32_t now = 100000;
    engine.setClock ([&now] { return now; });

    mapping_bench::timeSteps (state, "Apply",
                              [&] (int step)
                              {
                                  now += 1000;
                                  engine.eventReceived (control::KeyboardEvent (keyNumber (step % 85)));
                              });
    // Called after the timing, while the adapter, the list and the set that the engine points to
    // still exist.
    engine.revert();
}

// An owner on one device with count trigger inputs labelled "Control <n>".
class Owner : public control::Controlled
{
public:
    // Ids start at 1 while names and labels count from 0, so "Control 0" has id 1 and the last of
    // 200 has id 200.
    Owner (uint32_t family, const juce::String& name, int count)
    {
        setAddress (family, 1, name);
        for (int i = 0; i < count; ++i)
            addControl (new control::TriggerMethodInputControl<Owner> (this, &Owner::fire), (uint32_t)i + 1,
                        "Control" + juce::String (i), "Control " + juce::String (i),
                        control::ControlInfo::Direction::in);
    }
    // Empty because the editor only lists the controls; each control still needs a method to be
    // bound to.
    void fire() {}
};

// The least the editor needs to show a mapping: a set double on the given centre, a fixed kind and
// a learnMapping that does nothing.
struct MappingAll : control::ControllerMapping
{
    explicit MappingAll (control::ControlCenter* centre)
        : ControllerMapping (new SharedSet (centre), nullptr, nullptr)
    {
    }
    int32_t getKind() const override { return Kinds::midi; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
};

// One owner of 200 controls and 39 of 72 make 200 + 2808 = 3008. The argument chooses whether the
// first category is open, which shows what its rows add to a rebuild.
void RebuildTheEditorPerKeystroke (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool oneOpen = state.range (0) != 0;
    // Declared before the centre, so that the centre is destroyed first, while the controllables
    // registered with it by reference still exist.
    std::vector<std::unique_ptr<Owner>> owners;
    owners.push_back (std::make_unique<Owner> (10, "Big", 200));
    for (int i = 1; i < 40; ++i)
        owners.push_back (std::make_unique<Owner> ((uint32_t)(10 + i), "Owner" + juce::String (i), 72));
    control::ControlCenter centre;
    // Links each owner to the next, 39 links for 40 owners. Writing the test as i + 1 < size
    // avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < owners.size(); ++i)
        owners[i]->setNextControllable (owners[i + 1].get());
    for (auto& owner : owners)
        centre.registerControllable (*owner);
    centre.setRootControllable (owners.front().get());

    core::Ref<MappingAll> mapping (new MappingAll (&centre));
    mapping->setController (controller_testing::plain (3));
    control::EventMappingEditor editor;
    editor.setSize (400, 600);
    editor.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
    if (oneOpen)
        editor.getSubItem (0)->setOpen (true);

    auto& box = editor.getSearchBox();
    // Typing and then deleting. Neighbouring texts differ, also where the last "co" wraps round to
    // "c", so every step is a real change of the search.
    const char* const texts[] = {"c", "co", "con", "cont", "con", "co"};
    int controls = 0;
    for (auto& owner : owners)
        controls += owner->getNumControls();
    mapping_bench::timeSteps (state, "Rebuild",
                              [&] (int step)
                              {
                                  // The false keeps the box from notifying its listeners. The
                                  // handler is then called directly, so the rebuild happens inside
                                  // the timed step and once only.
                                  box.setText (texts[step % 6], false);
                                  editor.textEditorTextChanged (box);
                              });
    state.counters["controls"] = controls;
    // Read after the last step, so it counts the rows under the search text of that step; the
    // closed run reports 0.
    state.counters["openRows"] = oneOpen ? editor.getSubItem (0)->getNumSubItems() : 0;
    editor.setControllerMapping ({});
}

// The search text grows, shrinks and ends empty before it starts again, so both narrowing and
// widening the list are timed, and the empty search too.
void FilterAThousandControllersPerKeystroke (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    control::ControllerList list;
    const char* const makers[] = {"Akai", "Novation", "Native", "Pioneer", "Denon"};
    // The fields follow from i: for i = 7 the id is 8, the model "Model 7", the maker "Native" (7
    // % 5 = 2) and the version "1.7".
    for (int i = 0; i < 1000; ++i)
        list.add (core::Ref<control::Controller> (new controller_testing::RecordController (
                      (uint32_t)i + 1, "Model " + juce::String (i), makers[i % 5],
                      "1." + juce::String (i % 10), true)),
                  false, false, false);
    control::ControllerListBoxModel model (list);
    const char* const texts[] = {"a", "ak", "aka", "akai", "akai 1", "akai 1.2", "akai", ""};
    mapping_bench::timeSteps (state, "Filter", [&] (int step) { model.setSearchText (texts[step % 8]); });
}

// The rows alternate in the last flag of their controller and one of them, row 3, is selected, so
// the painting covers these variants together.
void PaintTwentyControllerRows (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    control::ControllerList list;
    for (int i = 0; i < 20; ++i)
        list.add (core::Ref<control::Controller> (new controller_testing::RecordController (
                      (uint32_t)i + 1, "Model " + juce::String (i), "Maker", "1.0", i % 2 == 0)),
                  false, false, false);
    std::vector<std::unique_ptr<control::Row>> rows;
    for (int i = 0; i < 20; ++i)
    {
        rows.push_back (std::make_unique<control::Row> (list.getController (i)));
        rows.back()->setBounds (0, i * 68, 280, 68);
        rows.back()->setSelected (i == 3);
    }
    juce::Image image (juce::Image::ARGB, 280, 20 * 68, true);
    mapping_bench::timeSteps (state, "Paint",
                              [&] (int)
                              {
                                  // A new context is made on each step and counts in the time. The
                                  // image is cleared only when created, so later steps paint over
                                  // earlier ones.
                                  juce::Graphics g (image);
                                  for (auto& row : rows)
                                      row->paintEntireComponent (g, true);
                              });
}

} // namespace

BENCHMARK (ApplyALearntEventInATestSetOf500)->Unit (benchmark::kMicrosecond);
BENCHMARK (ApplyALearntEventInTheKeyboardSetOf85)->Unit (benchmark::kMicrosecond);
// Registers two runs, with range (0) being 0 for closed categories and 1 for the open one.
BENCHMARK (RebuildTheEditorPerKeystroke)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (FilterAThousandControllersPerKeystroke)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintTwentyControllerRows)->Unit (benchmark::kMillisecond);

// Binding a controller whose document holds 1,000 input mappings and writing them back once, with sets
// that keep the mapping elements as they read them; and stamping one note event while 16 presses are
// held.

#include "mapping/binding/EventModifierDecorator.h"

#include "control/ControllerMapping.h"
#include "control/XmlControllerDocument.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "control/tests/support/MappingSetDouble.h"
#include "mapping/bench/support/StepTiming.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// An input set that keeps a copy of every "mapping" element it reads and writes them back.
struct KeepingSet : control_testing::MappingSetDouble<control::EventMappingSet>
{
    // The old copies go first, so binding a second document replaces the first one's mappings
    // instead of adding to them. Deep copies are stored because the element is only borrowed for
    // the call, while writeMappings needs the mappings later. An element without "mapping"
    // children leaves the set empty and still returns true.
    bool readMappings (const juce::XmlElement& element, control::AliasTranslator&) override
    {
        kept.clear();
        for (const auto* mapping : element.getChildWithTagNameIterator ("mapping"))
            kept.push_back (std::make_unique<juce::XmlElement> (*mapping));
        return true;
    }
    // Builds a new tree on each call and hands it to the caller, leaving the kept copies
    // untouched, so the same set can be written any number of times.
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator&) override
    {
        auto element = std::make_unique<juce::XmlElement> ("input-mappings");
        // addChildElement takes ownership of the pointer it is given, so each child has to be a
        // fresh copy. Passing a pointer from kept would leave two owners deleting one element.
        for (const auto& mapping : kept)
            element->addChildElement (new juce::XmlElement (*mapping));
        return element;
    }

    std::vector<std::unique_ptr<juce::XmlElement>> kept;
};

struct BenchMapping : control::ControllerMapping
{
    BenchMapping() : ControllerMapping (new KeepingSet(), new control_testing::OutputSetDouble(), nullptr) {}
    int32_t getKind() const override { return Kinds::midi; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
};

struct BenchController : control::Controller
{
    // Takes ownership of the document, which lives as long as the controller.
    explicit BenchController (control::ControllerDocument* owned) : document (owned) {}
    control::ControllerDocument* getDocument() override { return document.get(); }
    bool isReadOnly() const override { return true; }
    void paintIcon (juce::Graphics&, const juce::Rectangle<int>&) override {}
    std::unique_ptr<control::ControllerDocument> document;
};

// Each mapping gets its own command name, but data1 wraps at 128 to stay within the 7-bit MIDI
// range: mapping 127 has data1 127, mapping 128 has 0 again, and mapping 999 has 103.
core::Ref<control::Controller> controllerOfMappings (int count)
{
    juce::String mappings ("<input-mappings>");
    for (int i = 0; i < count; ++i)
        mappings
            << "<mapping control=\"app(Command" << i << ")\"><midi status=\"144\" data1=\"" << (i % 128)
            << "\"/><preset name=\"Trigger\"><parameter object=\"repeat\" port=\"Start Time\" value=\"500\"/>"
               "</preset></mapping>";
    mappings << "</input-mappings><output-mappings/>";
    // The text needs a name of its own, because the next statement passes a raw pointer into it.
    // The length passed with it is counted in UTF-8 bytes, not in characters.
    const auto text = controller_testing::documentText ("midi", "9", "major=\"1\" minor=\"0\"", mappings);
    return core::Ref<control::Controller> (new BenchController (
        new control::XmlControllerDocument (text.toRawUTF8(), int (text.getNumBytesAsUTF8()), true)));
}

// Two equal but separate controllers take turns: even steps bind the first, odd steps the second.
// Consecutive steps therefore never hand over the same controller twice, which could otherwise
// time a bind that has nothing to change.
void BindThousandMappings (benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the mapping and the controllers that use
    // JUCE.
    juce::ScopedJuceInitialiser_GUI juce;
    const core::Ref<BenchMapping> mapping (new BenchMapping());
    const auto first = controllerOfMappings (1000);
    const auto second = controllerOfMappings (1000);

    mapping_bench::timeSteps (state, "Bind",
                              [&] (int step) { mapping->setController (step % 2 == 0 ? first : second); });

    // The cast holds because BenchMapping is constructed with a KeepingSet as its input set. As
    // each read clears the set, the counter shows the mappings of the last bind alone, 1000 when
    // all were read, not a sum over the steps.
    state.counters["kept"] = double (static_cast<KeepingSet&> (mapping->getInputMappings()).kept.size());
}

void WriteBackThousandMappings (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Makes the asynchronous callback callable from the bench, so the write-back runs inside the
    // timed step and not later from the message loop.
    struct Writing : BenchMapping
    {
        void writeBack() { handleAsyncUpdate(); }
    };
    const core::Ref<Writing> mapping (new Writing());
    mapping->setController (controllerOfMappings (1000));

    mapping_bench::timeSteps (state, "WriteBack", [&] (int) { mapping->writeBack(); });
}

// A note of the bench: its key is the note number with the stamp above it.
struct Note final : control::Event
{
    Note (int noteNumber, bool noteOn) : number (noteNumber), on (noteOn) {}
    Event* clone() const override { return new Note (*this); }
    // The number fills the low 20 bits and the mask starts at bit 20, so note 60 with mask 2 gives
    // 2097152 + 60 = 2097212. The number must stay below 2^20 or it would run into the mask, and
    // only the low 12 bits of the mask fit.
    int getKey() const override { return int (mask << 20) | number; }
    juce::String getShortDescription (bool) const override { return {}; }
    juce::String getDescription (bool) const override { return {}; }
    std::unique_ptr<juce::XmlElement> createXml() const override { return {}; }
    bool loadXml (const juce::XmlElement*) override { return false; }

    int number;
    bool on;
    uint32_t mask = 0;
};

// The casts below are unchecked, so this decorator may be handed Note events only.
struct NoteDecorator final : control::EventModifierDecorator
{
    bool isPressOrRelease (const control::Event&) const noexcept override { return true; }
    bool isPress (const control::Event& e) const noexcept override { return static_cast<const Note&> (e).on; }
    bool isRelease (const control::Event& e) const noexcept override
    {
        return !static_cast<const Note&> (e).on;
    }
    // Replaces the mask of the event instead of adding to it, so a note carries just the latest
    // stamp.
    void applyModifiers (control::Event& e, const control::ModifierMask& m) const noexcept override
    {
        static_cast<Note&> (e).mask = m.bits();
    }
};

void DecorateWithSixteenHeldPresses (benchmark::State& state)
{
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    NoteDecorator decorator;
    decorator.setLogicModifier (1, true);
    std::vector<control::EventPtr> excluded;
    // The excluded notes 100 to 103 share no number with the held notes 0 to 15 or with the timed
    // note 60.
    for (int i = 0; i < 4; ++i)
        excluded.emplace_back (new Note (100 + i, true));
    decorator.setExcludedEvents (excluded);

    for (int n = 0; n < 16; ++n)
    {
        Note press (n, true);
        decorator.decorate (press);
    }

    // Each step presses a seventeenth note or releases it, so 16 to 17 presses stay held.
    mapping_bench::timeSteps (state, "Decorate",
                              [&] (int step)
                              {
                                  // Odd steps press and even ones release. Step 0 thus releases a
                                  // note 60 that was not pressed before, step 1 presses it and
                                  // step 2 releases it again.
                                  Note note (60, step % 2 == 1);
                                  benchmark::DoNotOptimize (decorator.decorate (note));
                              });
    state.counters["held"] = double (decorator.getHeldPressCount());
}

} // namespace

BENCHMARK (BindThousandMappings)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (WriteBackThousandMappings)->Unit (benchmark::kMillisecond)->Iterations (200);
// No iteration count is set here, so the library chooses one, and the parity of the last step
// decides whether note 60 is still held when the counter is read.
BENCHMARK (DecorateWithSixteenHeldPresses);

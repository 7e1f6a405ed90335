#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ChipPin.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mapping_testing
{

/** Records what an output sends: its value text at every traversal, "fire" for a pin without a value
    text of its own (a trigger). */
class SentLog : public mapping::ChipPinListener
{
public:
    explicit SentLog (mapping::ChipPin* watchedPin) : pin (watchedPin) { pin->addListener (this); }
    ~SentLog() { pin->removeListener (this); }
    SentLog (const SentLog&) = delete;
    SentLog& operator= (const SentLog&) = delete;

    std::vector<juce::String> sent;

    void pinTraversed (const mapping::ChipPin* traversed) override
    {
        juce::String text;
        traversed->getValueText (text);
        sent.push_back (text.isEmpty() ? juce::String ("fire") : text);
    }

    /** What the step made the pin send: the texts joined by ",", "-" for nothing. */
    juce::String during (const std::function<void()>& step)
    {
        const auto before = sent.size();
        step();
        juce::StringArray texts;
        for (auto i = before; i < sent.size(); ++i)
            texts.add (sent[i]);
        return texts.isEmpty() ? juce::String ("-") : texts.joinIntoString (",");
    }

private:
    mapping::ChipPin* const pin;
};

/** One push into a chip: a value text set with propagation into the named input. */
struct Push
{
    const char* pin;
    const char* text;
};

/** A maker of a fresh chip of the class, for tables of cases. */
template <typename C> std::function<mapping::Chip*()> maker()
{
    return []() -> mapping::Chip* { return new C(); };
}

/** Pushes each value text in turn and returns what the named output sent at each push. */
inline std::vector<juce::String> sentPerPush (mapping::Chip& chip, const char* output,
                                              const std::vector<Push>& pushes)
{
    SentLog log (chip.findOutputPin (output));
    std::vector<juce::String> perPush;
    for (const auto& push : pushes)
        perPush.push_back (
            log.during ([&] { chip.findInputPin (push.pin)->setValueText (push.text, true); }));
    return perPush;
}

/** One case of a chip table: pushes into a fresh chip and what the named output sends at each. */
struct ChipCase
{
    const char* name;
    std::function<mapping::Chip*()> make;
    const char* output;
    std::vector<Push> pushes;
    std::vector<juce::String> sent;
};

/** Runs each case on a fresh chip, failing the test for a case whose output sends otherwise. */
inline void expectSentPerPush (const std::vector<ChipCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<mapping::Chip> chip (c.make());
        EXPECT_EQ (sentPerPush (*chip, c.output, c.pushes), c.sent);
    }
}

} // namespace mapping_testing

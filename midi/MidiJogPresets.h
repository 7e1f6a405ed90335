#pragma once

#include "midi/MidiMappingPreset.h"

#include "mapping/presets/MappingOptionEditor.h"
#include "mapping/presets/ValueOptionEditors.h"

#include <memory>
#include <vector>

namespace midi
{

// The jog presets: one to three learned events (a touch sensor, the wheel's movement, an alternative
// movement) drive a jog handler whose commits send SetScratch commands to a deck's jog control. They are
// event sequences, offered only for jog controls. Message thread, as every preset.

/** What the seven jog presets share: their options by index, the "jog" and "stop timer" objects they
    save to, and, for the tick presets, the two hidden editors whose tick ranges are derived from the value
    ranges before every save and after every load. */
class JogPresetBase : public MidiMappingPreset, public mapping::MappingOptionEditorListener
{
public:
    /** The options of the jog presets. */
    enum class Option
    {
        backward,
        forward,
        ticksPerTurn,
        sensitivity,
        msPerTick,
        stopTimer,
        noTouchBend,
        freeSpin
    };

    ~JogPresetBase() override;

    bool isEventSequence() const override { return true; }

    /** True for the jog controls "ScratchJog", "CdJog" and "ComboJog", in exactly that letter case. */
    bool acceptsControlType (const juce::String& typeName) const override;

    int getEventCount() const override { return static_cast<int> (events.size()); }
    juce::String getEventName (int index) const override;
    int getInputKind() const override { return 0; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return static_cast<int> (options.size()); }
    void saveParameters (mapping::PresetParameters& parameters) override;
    void loadParameters (const mapping::PresetParameters& parameters) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

    /** The touch presets enable "STOP TIMER" while "FREE SPIN?" is on. */
    void optionChanged (const mapping::MappingOptionEditor* editor) override;

    /** The hidden tick range editors, or null before the first editor was made or in a position preset. */
    mapping::Value2OptionEditor* getBackwardTicksEditor() const noexcept { return backwardTicks.get(); }
    mapping::Value2OptionEditor* getForwardTicksEditor() const noexcept { return forwardTicks.get(); }

protected:
    /** What a preset is made of. */
    struct Shape
    {
        juce::StringArray events;
        std::vector<Option> options;
        bool ticks;
        bool touch;
    };

    JogPresetBase (const juce::String& name, const lube::Id& id, const juce::String& document, Shape shape);

private:
    juce::StringArray events;
    std::vector<Option> options;
    const bool ticks;
    const bool touch;
    std::unique_ptr<mapping::Value2OptionEditor> backwardTicks;
    std::unique_ptr<mapping::Value2OptionEditor> forwardTicks;

    /** The created editor of the option, or null. */
    mapping::MappingOptionEditor* editorOf (Option option) const;
    mapping::MappingOptionEditor* makeEditor (Option option);
    void deriveTickRanges();
    void enableStopTimer (mapping::MappingOptionEditor* freeSpin, mapping::MappingOptionEditor* stopTimer);

    JUCE_LEAK_DETECTOR (JogPresetBase)
};

/** "Basic": one "Move" event of a relative wheel. */
class TickJogPreset final : public JogPresetBase
{
public:
    explicit TickJogPreset (const lube::Id& id);
};

/** "Bidirectional": "Move Forward" and "Move Backward" events of a relative wheel. */
class Tick2EventsJogPreset final : public JogPresetBase
{
public:
    explicit Tick2EventsJogPreset (const lube::Id& id);
};

/** "Position": one "Position" event of an absolute wheel. */
class PositionJogPreset final : public JogPresetBase
{
public:
    explicit PositionJogPreset (const lube::Id& id);
};

/** "Touch": a "Touch" note and a "Move" event of a relative wheel. */
class TouchTickJogPreset : public JogPresetBase
{
public:
    explicit TouchTickJogPreset (const lube::Id& id);

protected:
    TouchTickJogPreset (const juce::String& name, const lube::Id& id, const juce::String& document,
                        Shape shape);
};

/** "Touch Alt.": as "Touch", with a second movement event "Move alt.". */
class TouchTickWithAlternateEventJogPreset final : public TouchTickJogPreset
{
public:
    explicit TouchTickWithAlternateEventJogPreset (const lube::Id& id);
};

/** "Bidirectional Touch": a "Touch" note, "Move Forward" and "Move Backward" events. */
class TouchTick2EventsJogPreset final : public JogPresetBase
{
public:
    explicit TouchTick2EventsJogPreset (const lube::Id& id);
};

/** "Touch Position": a "Touch" note and a "Position" event of an absolute wheel. */
class TouchPositionJogPreset final : public JogPresetBase
{
public:
    explicit TouchPositionJogPreset (const lube::Id& id);
};

} // namespace midi

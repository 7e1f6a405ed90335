#pragma once

#include "engine/mixer/FocusedFx.h"
#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"

#include <functional>
#include <memory>
#include <vector>

namespace torvane_engine
{

class SessionAudioProcessor;

/** What the session does for its mixer channels, effect slots and focused effect, over the audio graph:
    the grid's one solo, the slots' rolls, the focus, the pack's quantization and the effect names. The
    session owns one and lists its channels and slots in it while it builds the engine; pads come from
    the session's own factory.

    Control threads call the solo, roll and focus services; the lists are filled on the message thread
    before any command arrives and only read afterwards. */
class MixerSessionLink : public MixerChannel::SessionServices, public Fx::SessionServices
{
public:
    /** Makes the loop pad at a column and row (its controls registered). Message thread. */
    using PadFactory = std::function<std::unique_ptr<ChannelPad> (int column, int row)>;
    /** The loaded pack's quantization in beats, or a value of 0 or less without a pack. Control threads. */
    using PackQuantize = std::function<double()>;

    /** The quantization without a pack. */
    static constexpr double kQuantizeWithoutPack = 4.0;

    /** Over the audio graph (not owned); either function may be empty (no pads; no pack). Message thread. */
    MixerSessionLink (SessionAudioProcessor& audioGraph, PadFactory padFactory = {},
                      PackQuantize packQuantize = {});

    /** Lists a channel, a slot (in index order) and the focused effect (null clears it). Message thread,
        while the session builds the engine. */
    void addChannel (MixerChannel& channel) { channels.push_back (&channel); }
    void addSlot (Fx& slot) { slots.push_back (&slot); }
    void setFocusedFx (FocusedFx* focusedFx) noexcept { focused = focusedFx; }

    std::unique_ptr<ChannelPad> createLoopPad (int column, int row) override;
    bool setColumnSolo (int column, bool on) override;
    bool isColumnSolo (int column) const override;
    double getPackQuantize() const override;

    juce::StringArray getEffectNames() const override;
    bool isFocusedFx (int slot) const override;
    void focusedFxSelectionChanged() override;
    void setFxRoll (int slot, double beats) override;
    Fx* getFx (int index) const override;

private:
    SessionAudioProcessor& audio;
    PadFactory padFactory;
    PackQuantize packQuantize;
    std::vector<MixerChannel*> channels;
    std::vector<Fx*> slots;
    FocusedFx* focused = nullptr;
};

} // namespace torvane_engine

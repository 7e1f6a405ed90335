/*
 * Answers what mixer channels and effect slots ask of their session by passing each request to the
 * audio graph, the focused effect or one of two functions given at construction. Channels, slots
 * and the focused effect are borrowed pointers, so they must outlive their use here. Solo lives in
 * the audio graph, not in this class.
 */
#include "engine/mixer/MixerSessionLink.h"

#include "engine/graph/SessionAudioProcessor.h"

#include "effects/MiniFx.h"

namespace torvane_engine
{

MixerSessionLink::MixerSessionLink (SessionAudioProcessor& audioGraph, PadFactory factory,
                                    PackQuantize quantize)
    : audio (audioGraph), padFactory (std::move (factory)), packQuantize (std::move (quantize))
{
}

std::unique_ptr<ChannelPad> MixerSessionLink::createLoopPad (int column, int row)
{
    return padFactory ? padFactory (column, row) : nullptr;
}

bool MixerSessionLink::setColumnSolo (int column, bool on)
{
    const bool changed = audio.setSolo (column, on);
    // Solo is shared by the columns, so each listed channel refreshes, not just the one switched,
    // and only after the graph reports a change.
    if (changed)
        for (auto* channel : channels)
            channel->refreshSoloState();
    return changed;
}

bool MixerSessionLink::isColumnSolo (int column) const
{
    return audio.isSoloed (column);
}

double MixerSessionLink::getPackQuantize() const
{
    const double beats = packQuantize ? packQuantize() : 0.0;
    // A pack value of 0, below 0 or not a number fails this test and gives 4 beats.
    return beats > 0.0 ? beats : kQuantizeWithoutPack;
}

juce::StringArray MixerSessionLink::getEffectNames() const
{
    // Every mini effect of the graph holds the factory's one list.
    juce::StringArray names;
    if (auto* unit = audio.getMiniFx (0))
    {
        std::vector<brio::MiniFx::PresetName> presets;
        unit->getPresetNames (presets);
        for (const auto& preset : presets)
            names.add (preset.name);
    }
    return names;
}

bool MixerSessionLink::isFocusedFx (int slot) const
{
    return focused != nullptr && focused->isFocused (slot);
}

void MixerSessionLink::focusedFxSelectionChanged()
{
    if (focused != nullptr)
        focused->syncNamesSelection();
}

void MixerSessionLink::setFxRoll (int slot, double beats)
{
    audio.setRoll (slot, beats);
}

Fx* MixerSessionLink::getFx (int index) const
{
    // Indices follow the order of addSlot: with two slots listed, 0 and 1 resolve while -1 and 2
    // give null.
    return index >= 0 && index < (int)slots.size() ? slots[(size_t)index] : nullptr;
}

} // namespace torvane_engine

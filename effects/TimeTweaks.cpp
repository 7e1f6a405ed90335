/*
 * Turns a beat duration into times for the time-capable parameters of a wrapper and offers four
 * extra tweaks for each of them. A time is the beat duration multiplied by two table entries, the
 * beat multiplier and the beat divisions, then fitted to the parameter's range. The tweaks, the
 * beat duration and the beat length feed the same calculation, whose result goes straight to the
 * wrapper. With sync off, changing a parameter's sync or odd-beat switch sends its stored free
 * value instead.
 */
#include "effects/TimeTweaks.h"

#include "effects/Fx.h"
#include "effects/InvalidTweak.h"

#include <cmath>

namespace fx
{

const double TimeTweaks::kFullTable[15] = {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2,
                                           3,        4,        5,       6,       7,       8,       16};
const double TimeTweaks::kEvenTable[10] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 4, 8, 16};

namespace
{
    constexpr int kFullLast = 14;
    constexpr int kEvenLast = 9;
    const char* const kFullTexts[15] = {"1/32", "1/16", "1/8", "1/4", "1/3", "1/2", "1", "2",
                                        "3",    "4",    "5",   "6",   "7",   "8",   "16"};

    // The switch counts as on only at exactly 1.0.
    bool usesEvenTable (const MultiTweak<1u>& discardOddBeats) noexcept
    {
        return discardOddBeats.getValue() == 1.0;
    }
} // namespace

TimeTweaks::TimeTweaks (Fx* effect, ParametersWrapper* wrapper) : owner (effect), parameters (wrapper)
{
    // Without a wrapper the records stay empty and count stays as it was initialised, so lookups
    // find no extra tweak to act on.
    if (parameters == nullptr)
        return;

    std::vector<ParameterDescription> descriptions;
    parameters->describeParameters (descriptions);
    count = static_cast<int32_t> (descriptions.size());
    // There is a record for each parameter, time-capable or not, so that a parameter index is also
    // a record index.
    records.resize (descriptions.size());
    for (size_t p = 0; p < descriptions.size(); ++p)
    {
        const auto& d = descriptions[p];
        auto& record = records[p];
        record.timeCapable = d.isTimeCapable == 1;
        record.freeValue.setValue (d.value);
        if (!record.timeCapable)
            continue;
        // The order of the suffixes fixes the slot numbers 0 to 3 that recordFor, getTweak,
        // setTweak and redirectedIndex rely on.
        for (const char* suffix : {"SyncOnBeat", "DiscardOddBeats", "BeatDivisions", "SyncOnBeatContinuous"})
        {
            const bool numeric = juce::String (suffix) == "BeatDivisions";
            infos.push_back ({d.name + suffix, numeric ? 1 : 0, 1, 3, d.value, 0});
            blockOwner.push_back (static_cast<int32_t> (p));
        }
    }
}

int TimeTweaks::getNumTweaks() const
{
    return static_cast<int> (infos.size());
}

// Extra tweaks are numbered from count, in blocks of four. With 3 parameters of which 0 and 2 are
// time-capable, index 8 gives d 5, hence slot 1 of parameter 2.
const TimeTweaks::Record* TimeTweaks::recordFor (int index, int& slot, int& parameter) const noexcept
{
    const int d = index - count;
    if (d < 0 || d >= static_cast<int> (infos.size()))
        return nullptr;
    slot = d % 4;
    parameter = blockOwner[static_cast<size_t> (d)];
    return &records[static_cast<size_t> (parameter)];
}

const TweakInfo& TimeTweaks::getTweakInfo (int index) const
{
    const int d = index - count;
    if (d < 0 || d >= static_cast<int> (infos.size()))
        return TweakInfo::invalid();
    return infos[static_cast<size_t> (d)];
}

const Tweak& TimeTweaks::getTweak (int index) const
{
    int slot = 0, parameter = 0;
    const auto* record = recordFor (index, slot, parameter);
    if (record == nullptr)
        return InvalidTweak::get();
    switch (slot)
    {
    case 0:
        return record->syncOnBeat;
    case 1:
        return record->discardOddBeats;
    case 2:
        return record->beatDivisions;
    default:
        return record->syncOnBeatContinuous;
    }
}

// Maps a 0 to 1 position to the nearest table index, where n is the last index, not the number of
// entries. The negated test also sends NaN to 0. Under default rounding a tie goes to the even
// index: 0.5 with n 9 gives 4.5, then 4.
int TimeTweaks::entryIndex (double v, int n) noexcept
{
    const double narrowed = static_cast<double> (static_cast<float> (v));
    const double position = std::nearbyint (narrowed * n);
    if (!(position > 0.0))
        return 0;
    return position >= n ? n : static_cast<int> (position);
}

// Records hold positions, not beats, so the meaning depends on the table: 0.5 is 2 beats in the
// full table and 1/2 in the even one.
double TimeTweaks::tableEntry (const Record& record, const MultiTweak<1u>& value) noexcept
{
    if (usesEvenTable (record.discardOddBeats))
        return kEvenTable[entryIndex (value.getValue(), kEvenLast)];
    return kFullTable[entryIndex (value.getValue(), kFullLast)];
}

juce::String TimeTweaks::entryText (double beats)
{
    // Exact comparison works because the callers pass table entries, and each entry of the even
    // table also occurs in the full one.
    for (int i = 0; i <= kFullLast; ++i)
        if (kFullTable[i] == beats)
            return kFullTexts[i];
    return {};
}

juce::String TimeTweaks::getTweakText (int index, int) const
{
    int slot = 0, parameter = 0;
    const auto* record = recordFor (index, slot, parameter);
    if (record == nullptr)
        return {};
    if (slot != 2)
        return getTweak (index).getValue() == 1.0 ? "On" : "Off";
    return entryText (tableEntry (*record, record->beatMultiplier)) + " x " +
           entryText (tableEntry (*record, record->beatDivisions));
}

double TimeTweaks::synchronisedValue (const Record& record, int parameter, bool continuous) const
{
    const bool even = usesEvenTable (record.discardOddBeats);
    const double* table = even ? kEvenTable : kFullTable;
    const int n = even ? kEvenLast : kFullLast;
    int m = entryIndex (record.beatMultiplier.getValue(), n);
    const int q = entryIndex (record.beatDivisions.getValue(), n);
    const double beat = continuous ? continuousBeatMs.load (std::memory_order_relaxed)
                                   : quantisedBeatMs.load (std::memory_order_relaxed);
    double w = beat * table[m] * table[q];

    double minMs = 0.0, maxMs = 0.0;
    // Without a range both limits are 0, so a positive time ends up as 0.
    if (!parameters->getTimeRange (parameter, &minMs, &maxMs))
        minMs = maxMs = 0.0;

    // A range whose minimum exceeds its maximum would step back and forth for ever: at most n steps.
    for (int steps = 0; steps < n && ((m < n && w < minMs) || (m > 0 && w > maxMs)); ++steps)
    {
        // Up while below the minimum, except from the table's last entry: an inverted range reaches it with
        // the value still below the minimum and above the maximum.
        m += w < minMs && m < n ? 1 : -1;
        w = beat * table[m] * table[q];
    }
    // Catches times that no multiplier entry could bring into the range.
    return w < minMs ? minMs : std::min (w, maxMs);
}

void TimeTweaks::applySynchronised (int parameter, bool continuous)
{
    const auto& record = records[static_cast<size_t> (parameter)];
    parameters->setTimeValue (parameter, false, synchronisedValue (record, parameter, continuous));
}

void TimeTweaks::applyFree (int parameter)
{
    parameters->setTimeValue (parameter, true, records[static_cast<size_t> (parameter)].freeValue.getValue());
}

// Returns whether there was a time-capable parameter, which the callers use to decide if the owner
// is notified.
bool TimeTweaks::applyAll (bool continuous)
{
    bool applied = false;
    for (int p = 0; p < count; ++p)
    {
        if (!records[static_cast<size_t> (p)].timeCapable)
            continue;
        applySynchronised (p, continuous);
        applied = true;
    }
    return applied;
}

void TimeTweaks::notifyOwner()
{
    if (owner != nullptr)
        owner->notifyTweakableChanged();
}

void TimeTweaks::setTweak (int index, const Tweak& value)
{
    int slot = 0, parameter = 0;
    if (recordFor (index, slot, parameter) == nullptr)
        return;
    auto& record = records[static_cast<size_t> (parameter)];
    const double incoming = value.getFirstValue();

    if (slot == 2)
    {
        // A repeated value is dropped here, so it causes no new writes to the wrapper.
        if (std::abs (incoming - record.beatDivisions.getValue()) <= 0x1p-52)
            return;
        record.beatDivisions.setValue (incoming);
        if (record.syncOnBeat.isOn())
            applyAll (false);
        return;
    }

    // The three switches change only when the incoming first value's state differs.
    auto& flag = slot == 0   ? record.syncOnBeat
                 : slot == 1 ? record.discardOddBeats
                             : record.syncOnBeatContinuous;
    if (value.isOn() == flag.isOn())
        return;
    flag.setOn (value.isOn());
    // The continuous switch is only stored; it changes no time.
    if (slot == 3)
        return;
    // A change of either remaining switch sends a new time: the synchronised one if sync is now
    // on, otherwise the free value, so turning sync off brings the free time back.
    if (record.syncOnBeat.isOn())
        applySynchronised (parameter, false);
    else
        applyFree (parameter);
}

void TimeTweaks::applyBeatSync (bool continuous)
{
    if (applyAll (continuous))
        notifyOwner();
}

void TimeTweaks::setBeatDuration (bool continuous, double ms)
{
    // A missing or negative duration becomes 500 ms, which is 120 beats per minute.
    if (ms <= 0.0)
        ms = 500.0;
    if (continuous)
    {
        if (std::abs (ms - continuousBeatMs.load (std::memory_order_relaxed)) <= 0.001)
            return;
        continuousBeatMs.store (ms, std::memory_order_relaxed);
    }
    else
    {
        // A quantised duration also replaces the continuous one, even when the quantised value is
        // too close to the old one to be applied. A continuous duration leaves the quantised one
        // alone.
        continuousBeatMs.store (ms, std::memory_order_relaxed);
        if (std::abs (ms - quantisedBeatMs.load (std::memory_order_relaxed)) <= 0.001)
            return;
        quantisedBeatMs.store (ms, std::memory_order_relaxed);
    }
    if (applyAll (continuous))
        notifyOwner();
}

double TimeTweaks::getBeatDuration (bool continuous) const noexcept
{
    return continuous ? continuousBeatMs.load (std::memory_order_relaxed)
                      : quantisedBeatMs.load (std::memory_order_relaxed);
}

void TimeTweaks::setBeatLength (double beats)
{
    auto position = [beats] (const double* table, int last)
    {
        // The tolerance lets a rounded length such as 0.33 find 1/3, yet is small enough that no
        // two entries match the same length.
        for (int i = 0; i <= last; ++i)
            if (std::abs (table[i] - beats) <= 0.01)
                return static_cast<double> (static_cast<float> (i) / static_cast<float> (last));
        return -1.0;
    };
    const double full = position (kFullTable, kFullLast);
    const double even = position (kEvenTable, kEvenLast);
    // Each record gets the position for the table it uses now. A length missing from that table
    // gives -1, which is limited to 0, the first entry: 3 beats is 8/14 in the full table but 0 in
    // the even one.
    for (auto& record : records)
        record.beatMultiplier.setValue (
            juce::jlimit (0.0, 1.0, usesEvenTable (record.discardOddBeats) ? even : full));

    if (continuousBeatMs.load (std::memory_order_relaxed) > 0.0 && applyAll (true))
        notifyOwner();
}

double TimeTweaks::getBeatLength() const
{
    if (records.empty())
        return -1.0;
    // The first record answers for all, read through its own table.
    return tableEntry (records[0], records[0].beatMultiplier);
}

// Only stores the value; it reaches the wrapper when applyFree next runs for this parameter.
void TimeTweaks::setFreeValue (int index, double value)
{
    if (index >= 0 && index < count)
        records[static_cast<size_t> (index)].freeValue.setValue (value);
}

int TimeTweaks::redirectedIndex (int index) const noexcept
{
    // Visits slot 2 of each block, so a parameter leads to its beat divisions tweak. With 3
    // parameters of which 0 and 2 are time-capable, parameter 2 is found at d 6 and gives 9;
    // parameter 1 gives -1.
    for (size_t d = 2; d < blockOwner.size(); d += 4)
        if (blockOwner[d] == index)
            return count + static_cast<int> (d);
    return -1;
}

} // namespace fx

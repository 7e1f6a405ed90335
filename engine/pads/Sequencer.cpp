/*
 * Plays a loaded MIDI pattern to its owner as pad events and records pad presses into a MIDI file.
 * On the audio thread, process moves one state machine between idle, playing and recording;
 * building, freeing and file work are kept out of it. Play copies and recordings are made
 * beforehand and change hands through atomic pointer slots, and used ones go onto linked lists
 * that handleOnMessageThread empties. Each started recording carries a generation number, 0
 * meaning none, which ties presses and finish requests to the right take.
 */
#include "engine/pads/Sequencer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace torvane_engine
{

namespace
{

    constexpr int kPress = 0;
    constexpr int kRelease = 1;
    constexpr int kGatePlayMode = 2;
    constexpr double kQuantumEpsilon = std::numeric_limits<double>::epsilon();
    constexpr double kLengthTolerance = 1.0e-9; // of a unit: a take stopped on a boundary stays there

    // Orders a sequence's events by pad, then time, then kind (press first), keeping stored order for ties.
    void sortByPadTimeAndKind (const Sequencer::Sequence& sequence, std::vector<int>& order) noexcept
    {
        // This also runs inside process, where std::stable_sort could allocate a buffer; std::sort
        // works in place, and the final comparison of indices supplies the stability.
        std::sort (order.begin(), order.end(),
                   [&events = sequence.events] (int a, int b)
                   {
                       const auto& x = events[static_cast<size_t> (a)];
                       const auto& y = events[static_cast<size_t> (b)];

                       if (x.pad != y.pad)
                           return x.pad < y.pad;

                       if (x.time != y.time)
                           return x.time < y.time;

                       if (x.kind != y.kind)
                           return x.kind < y.kind;

                       return a < b;
                   });
    }

    double wholeTick (double time) noexcept
    {
        // Two times count as the same tick when their whole parts agree: 12.2 and 12.9 both give
        // 12, while 12.9 and 13.0 differ.
        return std::trunc (time);
    }

} // namespace

// The copy playback walks, with the sequence it was made from (quantising starts again from that) and the
// ordering index, all made on the message thread ahead of the start that takes them.
struct Sequencer::PlayCopy : Retirable
{
    explicit PlayCopy (const Sequence& source) : original (source), copy (source)
    {
        // -1 marks a copy not yet quantised. quantiseCopy relies on it to process a fresh copy
        // once even if the sequence has been unloaded meanwhile.
        copy.quantum = -1.0;
        // Sized here so that the resize in markEvents finds the right size already and does not
        // allocate on the audio thread.
        order.resize (copy.events.size());
    }

    // Stays as loaded. Its events match those of the copy index by index, which holds because
    // sorting rearranges only the order vector.
    Sequence original;
    Sequence copy;
    std::vector<int> order;
    size_t cursor = 0;
    // Time of the event at the cursor, or -1 when the pass has no event left.
    double nextEventTime = -1.0;
    // Position reached by the previous block; a smaller new position means that the loop has
    // wrapped.
    double lastPosition = 0.0;
};

// A recording with its target; its events are reserved at creation so that stamping never allocates.
struct Sequencer::Recording : Retirable
{
    Recording (const juce::File& target, double lengthTicks, uint32_t recordingGeneration)
        : file (target), generation (recordingGeneration)
    {
        sequence.length = lengthTicks;
        sequence.events.reserve (kMaxRecordedEvents);
    }

    juce::File file;
    uint32_t generation;
    Sequence sequence;
    // Ticks since the take's start, worked out afresh in each block from startBeats rather than
    // added up.
    double positionTicks = 0.0;
    double startBeats = 0.0;
    // Whether startBeats is final. A take that waits for a quantised start gets its start only in
    // the first block after the wait is lifted.
    bool startLatched = false;
    Recording* nextFinished = nullptr;
};

Sequencer::Sequencer (SequenceOwner& sequenceOwner, const DrumPads* drumPads)
    : owner (sequenceOwner), pads (drumPads), messageThreadFlag ([this] { handleOnMessageThread(); })
{
}

// Frees whatever sits in the slots and lists. playCopy and recording are plain pointers used by
// process, so no block may still be running here.
Sequencer::~Sequencer()
{
    delete playCopy;
    delete recording;
    delete pendingPlayCopy.exchange (nullptr);
    delete spareCopy.exchange (nullptr);
    delete pendingRecording.exchange (nullptr);
    delete armedRecording.exchange (nullptr);

    for (auto* r = finished.exchange (nullptr); r != nullptr;)
        delete std::exchange (r, r->nextFinished);

    for (auto* r = retired.exchange (nullptr); r != nullptr;)
        delete std::exchange (r, r->nextRetired);
}

//==============================================================================
bool Sequencer::loadSequence (const juce::File& file)
{
    // Playback stops even when the new file turns out to be unreadable; in that case nothing is
    // loaded afterwards.
    stopPlayback();

    std::shared_ptr<const Sequence> read;

    if (auto sequence = readMidiFile (file))
    {
        std::vector<int> order;
        markEvents (*sequence, order);
        read = std::move (sequence);
    }

    loaded.store (read);
    hasLoaded.store (read != nullptr);
    // A spare made from the previous sequence must not survive, or the next start would play the
    // old pattern.
    delete spareCopy.exchange (read != nullptr ? new PlayCopy (*read) : nullptr);
    return read != nullptr;
}

void Sequencer::unloadSequence()
{
    loaded.store ({});
    hasLoaded.store (false);
    delete spareCopy.exchange (nullptr);
}

void Sequencer::makeSpareCopy()
{
    if (spareCopy.load() != nullptr)
        return;
    if (const auto sequence = loaded.load())
    {
        auto* fresh = new PlayCopy (*sequence);
        PlayCopy* none = nullptr;
        // The slot may have been filled since the check above; the copy already there stays and
        // this one is surplus.
        if (!spareCopy.compare_exchange_strong (none, fresh))
            delete fresh;
    }
}

double Sequencer::getLengthInBeats() const
{
    const auto sequence = loaded.load();
    return sequence != nullptr ? sequence->length / kTicksPerBeat : 0.0;
}

void Sequencer::startPlayback() noexcept
{
    if (!hasLoaded.load() || playing.load())
        return;

    // The spare copy the message thread made goes to the audio thread, and the message thread makes the
    // next. Without one (a start that came before it did) the copy played last plays again from its
    // start. A copy not yet adopted is replaced, and freed on the message thread.
    if (auto* fresh = spareCopy.exchange (nullptr))
    {
        if (auto* waiting = pendingPlayCopy.exchange (fresh))
            retire (waiting);
        // Asks the message thread for the next spare, since this start has used up the one there
        // was.
        messageThreadFlag.raise();
    }
    else
    {
        replayRequested.store (true);
    }
    // Set after the copy or the replay request is in place, because process looks for them once it
    // sees the playing flag.
    playing.store (true);
}

void Sequencer::stopPlayback() noexcept
{
    playing.store (false);
}

void Sequencer::startRecording (const juce::File& file, bool waitForStart, double lengthInBeats)
{
    if (isRecording())
        return;

    armRecording (file, lengthInBeats);
    startArmedRecording (waitForStart);
}

// Does the allocating part of a start ahead of time, so that startArmedRecording only has to swap
// pointers. Arming again replaces a recording that was armed but not started.
void Sequencer::armRecording (const juce::File& file, double lengthInBeats)
{
    // A negative length counts as 0. The generation stays 0 until the recording is started.
    auto fresh = std::make_unique<Recording> (file, std::max (0.0, lengthInBeats) * kTicksPerBeat, 0);
    delete armedRecording.exchange (fresh.release());
}

// Takes the armed recording and publishes it to process. It returns false when a recording is
// under way, when nothing is armed or when another start wins the race; it neither allocates nor
// deletes.
bool Sequencer::startArmedRecording (bool waitForStart) noexcept
{
    if (isRecording())
        return false;

    auto* fresh = armedRecording.exchange (nullptr);

    if (fresh == nullptr)
        return false;

    auto generation = nextGeneration.fetch_add (1);

    // The counter wraps around to 0 after its largest value, and 0 means that no recording runs,
    // so that number is skipped.
    if (generation == 0)
        generation = nextGeneration.fetch_add (1);

    fresh->generation = generation;
    fresh->startLatched = !waitForStart;

    uint32_t none = 0;

    // Changing 0 to the new generation claims the recorder: of two simultaneous starts, only one
    // finds the 0.
    if (!recordingGeneration.compare_exchange_strong (none, generation))
    {
        // Another start won meanwhile: the message thread frees this one.
        retire (fresh);
        return false;
    }

    waitForQuantizedStart.store (waitForStart);
    // Drops a finish request left over from an earlier take.
    finishRequestedGeneration.store (0);

    if (auto* old = pendingRecording.exchange (fresh))
        retire (old);

    return true;
}

// Queues the press with the current generation but no time; stampWaitingPresses gives it the time
// of the block that collects it. Pads out of range are ignored, and a press that finds the queue
// full is counted so that the message thread can log it.
void Sequencer::recordEvent (int padIndex, bool pressed) noexcept
{
    const auto generation = recordingGeneration.load();

    if (generation == 0 || padIndex < 0 || padIndex >= kNumPads)
        return;

    if (!presses.push ({generation, padIndex, pressed}))
    {
        droppedEvents.fetch_add (1);
        messageThreadFlag.raise();
    }
}

// Only leaves a request. stepRecording carries it out if the generation still matches, so a late
// request cannot cut short a newer take.
void Sequencer::finishRecording() noexcept
{
    if (const auto generation = recordingGeneration.load(); generation != 0)
        finishRequestedGeneration.store (generation);
}

double Sequencer::getRecordProgress() const noexcept
{
    return isRecording() ? recordProgress.load() : 0.0;
}

//==============================================================================
void Sequencer::process (double loopPhase, double beatPosition) noexcept
{
    switch (phase)
    {
    case Phase::idle:
        stepIdle (beatPosition);
        break;

    case Phase::playing:
        if (!playing.load())
        {
            // Pads still held get their release before the state turns idle; otherwise they would
            // go on sounding after the stop.
            releaseHeldPads();
            phase = Phase::idle;
            playbackEnded.store (true);
            messageThreadFlag.raise();
            return;
        }

        // A playback started again before this thread saw it stop begins afresh with the new copy.
        if (pendingPlayCopy.load() != nullptr || replayRequested.exchange (false))
        {
            releaseHeldPads();
            adoptPendingPlayCopy();
            quantiseCopy (quantum.load());
            rewind();
        }
        break;

    case Phase::recording:
        // The generation changes when stepRecording has reached the take's end in an earlier
        // block, so the take is closed one block after its last step.
        if (recording == nullptr || recordingGeneration.load() != recording->generation)
        {
            endRecording();
            return;
        }
        break;
    }

    // The phase is tested again after the switch, so a start accepted by stepIdle already plays or
    // records in this block.
    if (phase == Phase::recording)
        stepRecording (beatPosition);
    else if (phase == Phase::playing)
        stepPlaying (loopPhase);
}

void Sequencer::stepIdle (double beatPosition) noexcept
{
    if (playing.load())
    {
        // A start from idle begins at the top anyway; a request left standing would restart the
        // pattern in the next block.
        replayRequested.store (false);
        adoptPendingPlayCopy();

        if (playCopy != nullptr)
        {
            quantiseCopy (quantum.load());
            rewind();
            phase = Phase::playing;
        }

        return;
    }

    if (recordingGeneration.load() != 0)
    {
        // The generation is claimed before the recording is posted, so a block can find the one
        // without the other. It then stays idle and looks again next time.
        if (auto* fresh = pendingRecording.exchange (nullptr))
        {
            if (recording != nullptr)
                retire (recording);

            recording = fresh;
            recording->positionTicks = 0.0;
            recording->startBeats = beatPosition;
            recordProgress.store (0.0);
            phase = Phase::recording;
        }
    }
}

void Sequencer::stepPlaying (double loopPhase) noexcept
{
    auto& state = *playCopy;
    const auto current = quantum.load();

    // Follows a change of quantum during playback without going back to the start: the times are
    // recomputed while the cursor stays on its event.
    if (std::abs (current - state.copy.quantum) > kQuantumEpsilon)
    {
        quantiseCopy (current);

        // The event at the cursor may have moved: it plays at its new time.
        if (state.nextEventTime >= 0.0 && state.cursor < state.copy.events.size())
            state.nextEventTime = state.copy.events[state.cursor].time;
    }

    // With a length of 1000 ticks, phases 0.99 and then 0.01 give positions 990 and 10. As 10 is
    // less than 990, the events up to 1000 play first, and after the rewind those up to 10.
    const auto position = loopPhase * state.copy.length;

    if (position < state.lastPosition)
    {
        // The loop wrapped inside the block: what lies between the last position and the loop's end
        // plays first, then the held pads are let go and the pass starts again.
        playUpTo (state.copy.length);
        releaseHeldPads();
        rewind();
    }

    state.lastPosition = position;
    playUpTo (position);
}

void Sequencer::playUpTo (double position) noexcept
{
    auto& state = *playCopy;
    const auto& events = state.copy.events;

    // The limit is inclusive, so an event at time 0 plays in a block at position 0. The playing
    // flag is read again for each event, which lets a stop take effect between two of them.
    while (playing.load() && state.nextEventTime >= 0.0 && state.nextEventTime <= position)
    {
        const auto& event = events[state.cursor];

        if (event.active && event.pad >= 0 && event.pad < kNumPads)
        {
            // Without drum pads the mode counts as 0. A negative mode silences the pad, and in
            // gate mode events marked sameTick are left out.
            const auto mode = pads != nullptr ? pads->getPlayModeId (event.pad) : 0;

            if (mode >= 0 && (mode != kGatePlayMode || !event.sameTick))
            {
                const auto pressed = event.kind == kPress;
                owner.sequenceEvent (pressed, event.pad);
                // Remembers the last event sent to the pad, so that releaseHeldPads knows which
                // pads still need a release.
                heldPads.set (static_cast<size_t> (event.pad), pressed);
            }
        }

        // The cursor moves on for skipped events too; otherwise the loop would stay on the same
        // one.
        ++state.cursor;
        state.nextEventTime = state.cursor < events.size() ? events[state.cursor].time : -1.0;
    }
}

void Sequencer::stepRecording (double beatPosition) noexcept
{
    auto& take = *recording;

    if (waitForQuantizedStart.load())
    {
        // While the take waits, its start moves along with the beat. The position therefore stays
        // 0 and presses made early are stamped at time 0.
        take.startBeats = beatPosition;
    }
    else if (!take.startLatched)
    {
        take.startBeats = beatPosition;
        take.startLatched = true;
    }

    take.positionTicks = (beatPosition - take.startBeats) * kTicksPerBeat;

    auto finishGeneration = take.generation;

    // Succeeds only for a request that names this take, and clears it in the same step so that the
    // length is rounded once.
    if (finishRequestedGeneration.compare_exchange_strong (finishGeneration, 0))
    {
        // The take keeps what was played: its length is rounded up to the quantum (whole beats at
        // least, as the pad counts its loop in beats), and the recording runs on to that end.
        const auto quantumBeats = quantum.load();
        // With a quantum of 0.25 the unit is one beat, so a take finished at 2.3 beats becomes 3
        // beats long. With a quantum of 4, one finished at 5 beats becomes 8.
        const auto unit = (quantumBeats >= 1.0 ? quantumBeats : 1.0) * kTicksPerBeat;
        take.sequence.length = std::ceil (take.positionTicks / unit - kLengthTolerance) * unit;
    }
    else if (take.positionTicks > take.sequence.length)
    {
        // The next block ends the recording; presses still waiting are stamped then, at the length.
        auto generation = take.generation;
        // Clears the generation only if it is still this take's; from then on another recording
        // can be started.
        recordingGeneration.compare_exchange_strong (generation, 0);
        recordProgress.store (1.0);
        return;
    }

    // A length of 0 would divide by zero, so progress is reported as 0 instead.
    recordProgress.store (take.sequence.length > 0.0 ? take.positionTicks / take.sequence.length : 0.0);
    stampWaitingPresses (take.positionTicks);
}

void Sequencer::endRecording() noexcept
{
    if (recording != nullptr)
    {
        // The last presses must be stamped before the take is pushed: after that the message
        // thread owns it and may already be writing or deleting it.
        stampWaitingPresses (recording->sequence.length);
        pushFinished (std::exchange (recording, nullptr));
    }

    finishRequestedGeneration.store (0);
    phase = Phase::idle;
    messageThreadFlag.raise();
}

void Sequencer::stampWaitingPresses (double time) noexcept
{
    auto* pending = pendingRecording.load();
    RecordedPress press;

    while (presses.pop (press))
    {
        // A press for a recording that waits to start belongs to it at time 0; older ones are stale.
        Recording* target = nullptr;
        auto stamp = time;

        if (recording != nullptr && press.generation == recording->generation)
        {
            target = recording;
        }
        else if (pending != nullptr && press.generation == pending->generation)
        {
            target = pending;
            stamp = 0.0;
        }

        // Belongs to neither the running nor the waiting take, so it is taken off the queue and
        // dropped.
        if (target == nullptr)
            continue;

        auto& events = target->sequence.events;

        // The reserved capacity is a hard limit, since growing the vector would allocate on the
        // audio thread. Presses beyond it are counted as dropped.
        if (events.size() == events.capacity())
        {
            droppedEvents.fetch_add (1);
            messageThreadFlag.raise();
            continue;
        }

        events.push_back ({press.pressed ? kPress : kRelease, true, false, press.pad, stamp});
    }
}

void Sequencer::adoptPendingPlayCopy() noexcept
{
    if (auto* fresh = pendingPlayCopy.exchange (nullptr))
    {
        // The message thread deletes the old copy, because freeing memory here could hold up the
        // audio thread.
        if (playCopy != nullptr)
            retire (playCopy);

        playCopy = fresh;
    }
}

// Puts the cursor on the first event of the pass. A play copy must have been adopted; an empty one
// gets -1, so playUpTo does nothing.
void Sequencer::rewind() noexcept
{
    auto& state = *playCopy;
    state.cursor = 0;
    state.nextEventTime = state.copy.events.empty() ? -1.0 : state.copy.events.front().time;
    state.lastPosition = 0.0;
}

// Recomputes the copy's event times for a quantum in beats. Each run starts from the original
// times, so repeated changes do not add up their rounding; a quantum of 0 leaves the times as
// recorded.
void Sequencer::quantiseCopy (double beats) noexcept
{
    auto& state = *playCopy;

    // Quantising needs the loaded sequence; once it is dropped the copy keeps its last times.
    if (!hasLoaded.load() && state.copy.quantum != -1.0)
        return;

    state.copy.quantum = beats;

    for (size_t i = 0; i < state.copy.events.size(); ++i)
    {
        auto& event = state.copy.events[i];
        const auto& source = state.original.events[i];
        event.time = source.time;
        event.kind = source.kind;
        event.sameTick = source.sameTick;
        event.active = true;
    }

    for (size_t i = 0; i < state.order.size(); ++i)
        state.order[i] = static_cast<int> (i);

    sortByPadTimeAndKind (state.copy, state.order);

    const auto q = beats * kTicksPerBeat;
    const auto length = state.copy.length;

    if (q > 0.0)
    {
        // open is true between a moved press and its release, and shift holds how far that press
        // moved. Both apply to one pad at a time, which is why the events are walked in pad order.
        auto previousPad = -1;
        auto open = false;
        auto shift = 0.0;

        for (const auto index : state.order)
        {
            auto& event = state.copy.events[static_cast<size_t> (index)];

            if (event.pad != previousPad)
            {
                previousPad = event.pad;
                open = false;
            }

            // With q at 240, a press at 350 moves to 240, a shift of -110, and its release at 400
            // moves to 290, so the note keeps its length. In a loop of 960, a press at 900 rounds
            // to 960 and wraps to 0; its release at 950 goes to 50.
            if (event.kind == kPress && !open)
            {
                // Nearest multiple, halves to even (the default rounding mode); a press moved onto the
                // loop's end or past it belongs to the start of the next pass, its release with it.
                auto moved = std::nearbyint (event.time / q) * q;
                if (length > 0.0 && moved >= length)
                    moved -= length;
                shift = moved - event.time;
                event.time = moved;
                open = true;
            }
            else if (event.kind == kRelease && open)
            {
                event.time += shift;
                open = false;
            }
        }
    }

    // Marking orders the events again: quantising may have moved a press past another of its pad.
    markEvents (state.copy, state.order);
}

// Sends a release to each pad whose last event sent was a press, then forgets them all. Used at a
// stop, at a restart and when the loop wraps.
void Sequencer::releaseHeldPads() noexcept
{
    for (int pad = 0; pad < kNumPads; ++pad)
        if (heldPads.test (static_cast<size_t> (pad)))
            owner.sequenceEvent (false, pad);

    heldPads.reset();
}

void Sequencer::retire (Retirable* item) noexcept
{
    item->nextRetired = retired.load();

    // A failed exchange writes the current list head into nextRetired, so the empty body is enough
    // to try again. The reader takes the whole list at once, so single items are not removed while
    // others are being pushed.
    while (!retired.compare_exchange_weak (item->nextRetired, item))
    {
    }

    messageThreadFlag.raise();
}

// Adds a take to the list in the same way as retire, but without raising the flag; endRecording
// does that once its own state is settled.
void Sequencer::pushFinished (Recording* take) noexcept
{
    take->nextFinished = finished.load();

    while (!finished.compare_exchange_weak (take->nextFinished, take))
    {
    }
}

//==============================================================================
void Sequencer::handleOnMessageThread()
{
    for (auto* r = retired.exchange (nullptr); r != nullptr;)
        delete std::exchange (r, r->nextRetired);
    makeSpareCopy();

    // Newest first on the list: written oldest first.
    std::vector<std::unique_ptr<Recording>> takes;

    for (auto* r = finished.exchange (nullptr); r != nullptr;)
        takes.emplace_back (std::exchange (r, r->nextFinished));

    for (auto take = takes.rbegin(); take != takes.rend(); ++take)
        writeRecording (**take);

    // The counter only grows and the difference is logged: 5 dropped in total with 3 already
    // logged reports 2.
    if (const auto dropped = droppedEvents.load(); dropped != loggedDroppedEvents)
    {
        juce::Logger::writeToLog ("Sequencer: " + juce::String (dropped - loggedDroppedEvents) +
                                  " presses were not recorded (too many at once)");
        loggedDroppedEvents = dropped;
    }

    if (playbackEnded.exchange (false))
        owner.sequencePlaybackEnded();
}

void Sequencer::writeRecording (Recording& take)
{
    auto& sequence = take.sequence;

    // Close the notes left open, in ascending pad order, at the recording's length.
    std::set<int> open;

    // Replays the take in the order it was stamped; a pad left in the set had a press as its last
    // event.
    for (const auto& event : sequence.events)
    {
        if (event.kind == kPress)
            open.insert (event.pad);
        else
            open.erase (event.pad);
    }

    for (const auto pad : open)
        sequence.events.push_back ({kRelease, true, false, pad, sequence.length});

    if (writeMidiFile (take.file, sequence))
        owner.sequenceRecorded (take.file.getFullPathName());
    else
        owner.sequenceRecordingFailed();
}

//==============================================================================
int Sequencer::padForNote (int note) noexcept
{
    if (note < 12)
        return -1;

    // Swaps the tens and units digits of the note counted from 12: note 13 gives 1 and so pad 10,
    // note 22 gives 10 and so pad 1, and note 35 gives 23 and so pad 32. Notes below 12 have no
    // pad.
    const auto n = note - 12;
    return n / 10 + 10 * (n % 10);
}

// Sets the active and sameTick marks that playUpTo reads. The events are visited through the
// sorted index and stay in their stored places, since playback and quantiseCopy depend on those.
void Sequencer::markEvents (Sequence& sequence, std::vector<int>& order)
{
    order.resize (sequence.events.size());

    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int> (i);

    sortByPadTimeAndKind (sequence, order);

    auto& events = sequence.events;
    const Event* previous = nullptr;
    auto open = false;

    for (const auto index : order)
    {
        auto& event = events[static_cast<size_t> (index)];

        if (previous == nullptr || previous->pad != event.pad)
        {
            event.active = true;
            open = event.kind == kPress;
        }
        else if (previous->kind == event.kind && wholeTick (previous->time) == wholeTick (event.time))
        {
            event.active = false;
        }
        else if (event.kind == kPress)
        {
            event.active = true;
            open = true;
        }
        else
        {
            event.active = !open;
            open = false;
        }

        previous = &event;
    }

    // Groups the events of one pad that share a tick, starting from an active one. A press at 10.1
    // and a release at 10.8 are both marked sameTick; an event alone in its tick has the mark
    // cleared.
    for (size_t i = 0; i + 1 < order.size();)
    {
        auto& event = events[static_cast<size_t> (order[i])];

        if (!event.active)
        {
            ++i;
            continue;
        }

        auto j = i + 1;

        while (j < order.size())
        {
            auto& next = events[static_cast<size_t> (order[j])];

            if (next.pad != event.pad || wholeTick (next.time) != wholeTick (event.time))
                break;

            next.sameTick = true;
            ++j;
        }

        event.sameTick = j > i + 1;
        i = j;
    }
}

// Reads the first track's notes on the sequencer's channel and converts times to its own ticks.
// Returns null if the file cannot be opened or parsed, has no tracks or has no usable beat time.
std::unique_ptr<Sequencer::Sequence> Sequencer::readMidiFile (const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (!stream.openedOk())
        return {};

    juce::MidiFile midi;

    if (!midi.readFrom (stream, false) || midi.getNumTracks() == 0)
        return {};

    // Frames (a negative format) or zero ticks a beat give no beat time.
    const auto ticksPerBeat = static_cast<int> (midi.getTimeFormat());

    if (ticksPerBeat <= 0)
        return {};

    // Rescales to the internal resolution: a file with half as many ticks per beat gets a ratio of
    // 2.
    const auto ratio = kTicksPerBeat / ticksPerBeat;
    auto sequence = std::make_unique<Sequence>();
    sequence->length = midi.getLastTimestamp() * ratio;

    const auto& track = *midi.getTrack (0);

    for (const auto* holder : track)
    {
        const auto& message = holder->message;
        const auto time = message.getTimeStamp() * ratio;

        if (message.isEndOfTrackMetaEvent())
        {
            // The end-of-track time overrides the last timestamp, so silence after the final note
            // stays part of the loop.
            sequence->length = time;
        }
        else if (message.isNoteOnOrOff() && message.getChannel() == kMidiChannel)
        {
            const auto pad = padForNote (message.getNoteNumber());

            // JUCE does not count a note-on with velocity 0 as isNoteOn, so it becomes a release
            // here, as MIDI intends.
            if (pad >= 0)
                sequence->events.push_back ({message.isNoteOn() ? kPress : kRelease, true, false, pad, time});
        }
    }

    // Playback walks the events in stored order and needs them sorted by time. At equal times a
    // press comes before a release.
    std::stable_sort (sequence->events.begin(), sequence->events.end(),
                      [] (const Event& a, const Event& b)
                      { return a.time != b.time ? a.time < b.time : a.kind < b.kind; });
    return sequence;
}

bool Sequencer::writeMidiFile (const juce::File& file, const Sequence& sequence)
{
    // Moving the finished file over a folder would replace the folder and whatever it holds.
    if (file.isDirectory())
    {
        juce::Logger::writeToLog ("Sequencer: the pattern was not written, a folder stands where its file "
                                  "would go: " +
                                  file.getFullPathName());
        return false;
    }

    juce::MidiMessageSequence track;

    for (const auto& event : sequence.events)
    {
        const auto note = noteForPad (event.pad);
        auto message = event.kind == kPress ? juce::MidiMessage::noteOn (kMidiChannel, note, (juce::uint8)127)
                                            : juce::MidiMessage::noteOff (kMidiChannel, note, (juce::uint8)0);
        message.setTimeStamp (std::max (0.0, event.time));
        track.addEvent (message);
    }

    // Stores the take's length, which may lie after the last event; readMidiFile takes the loop
    // length from this event.
    auto end = juce::MidiMessage::endOfTrack();
    end.setTimeStamp (std::max (0.0, sequence.length));
    track.addEvent (end);

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (static_cast<int> (kTicksPerBeat));
    midi.addTrack (track);

    // Written beside the target and moved over it only when complete: JUCE's stream would append to an old
    // file, and a failed write must leave the old one whole.
    const juce::TemporaryFile temporary (file);

    {
        // The inner scope closes the stream before the file is moved; Windows may refuse to move a
        // file that is still open.
        juce::FileOutputStream stream (temporary.getFile(), 32768);

        if (!stream.openedOk() || !midi.writeTo (stream, 1))
            return false;

        // The stream buffers its output, so a full disk may only show up once the buffer has been
        // flushed; the status is checked after that.
        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace torvane_engine

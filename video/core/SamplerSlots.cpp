#include "video/core/SamplerSlots.h"

#include "video/core/Core.h"
#include "video/core/FrameBlockPool.h"
#include "video/fx/FxBox.h"
#include "video/core/MixerPlane.h"
#include "video/core/SamplerCoreRenderTree.h"
#include "video/sources/Source.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncClock.h"
#include "video/recording/TreeRecording.h"

#include <cmath>
#include <utility>

namespace video
{

namespace
{

    constexpr int kRows = 8;
    constexpr int kColumns = 8;
    constexpr const char* kEmptyType = "SourceEmpty";

    bool isEmptyType (const Source* source)
    {
        return source != nullptr && source->getTypeName() == kEmptyType;
    }

    juce::String columnLetterOf (int column)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + column));
    }

    // The slot a row message addresses: the identifier carries the column, the target the row.
    int rowSlot (const ControlMessage& message, MessageId base)
    {
        const auto row = message.getTarget();
        const auto column = columnOf (message.getId(), base);
        if (row < 0 || row >= kRows || column < 0)
            return -1;
        return column * kRows + row;
    }

    // The value SetSlotSource carries to mark a load whose choice the render thread makes, and one whose new
    // source was opened on a worker already.
    constexpr int kChooseMark = 1;
    constexpr int kOpenedMark = 2;
    // And a camera load: the render thread makes the source (sharing an installed camera) and has a new
    // one opened on a worker; value 0 carries the request's number then.
    constexpr int kCameraMark = 3;

    // The messages that address a slot by column (in the id) and row (the target).
    constexpr MessageId kColumnMessages[] = {MessageId::SetSlotActive,    MessageId::SetSlotKey,
                                             MessageId::SetSlotPlacement, MessageId::SetSlotSourceFlag,
                                             MessageId::RowLoopStarted,   MessageId::RowLoopStopped,
                                             MessageId::RowLoopChanged,   MessageId::SetSlotShaderValue};

    bool isCameraPath (const juce::String& path)
    {
        return path.startsWithIgnoreCase ("device://");
    }

    // Opens running at once: a session's load opens many clips, each on one worker.
    constexpr int kOpenerThreads = 4;
    constexpr int kOpenerWaitLogMs = 10000;

    Source* sourceOf (const ControlMessage& message)
    {
        return reinterpret_cast<Source*> (
            static_cast<std::intptr_t> (static_cast<juce::int64> (message.getValue0())));
    }

} // namespace

/** Opens one new source on a worker, then hands it to the slot unless a later request came first. A job
    removed before it ran releases its source. */
class SamplerSlots::OpenJob final : public juce::ThreadPoolJob
{
public:
    OpenJob (SamplerSlots& owner, int slotIndex, std::uint64_t number, Source* toOpen,
             juce::String pathToOpen, bool openOption)
        : juce::ThreadPoolJob ("SlotOpen"), slots (owner), slot (slotIndex), generation (number),
          source (toOpen), path (std::move (pathToOpen)), option (openOption)
    {
    }

    ~OpenJob() override { slots.releaseSource (source, false); }

    JobStatus runJob() override
    {
        const bool opened = source->openPath (path, option);
        if (!opened)
            juce::Logger::writeToLog (
                "Video: " + path + " could not be opened as a clip or a picture; its slot keeps what it had");
        if (opened && !shouldExit())
            slots.handOver (slot, generation, std::exchange (source, nullptr), path, option, kOpenedMark);
        return jobHasFinished;
    }

private:
    SamplerSlots& slots;
    const int slot;
    const std::uint64_t generation;
    Source* source;
    const juce::String path;
    const bool option;
};

/** Deletes a replaced clip off the render thread: its decoders' threads end and its files close there.
    A job removed before it ran deletes it all the same. */
class SamplerSlots::ReleaseJob final : public juce::ThreadPoolJob
{
public:
    explicit ReleaseJob (Source* toRelease) : juce::ThreadPoolJob ("SlotRelease"), source (toRelease) {}

    ~ReleaseJob() override { delete source; }

    JobStatus runJob() override
    {
        delete std::exchange (source, nullptr);
        return jobHasFinished;
    }

private:
    Source* source;
};

SamplerSlots::SamplerSlots (SamplerCoreRenderTree& t, Core& c, int count)
    : tree (t), core (c), slotCount (count), slots (static_cast<size_t> (count)),
      requestedPaths (static_cast<size_t> (count)), requestNumbers (static_cast<size_t> (count), 0),
      opener (std::make_unique<task::JoiningThreadPool> (kOpenerThreads))
{
    // Heap memory that is never cleared: the pages of idle slots are never touched.
    for (auto& slot : slots)
        slot.memory = std::make_unique<FrameBlockPool> (kFrameMemoryBytes, 0, FrameStorage::Heap);
    factory = [this] (const juce::String& path, bool option, bool doOpen, bool doLoad, FrameBlockPool* memory,
                      FrameBlockPool* second)
    { return Source::create (path, option, doOpen, doLoad, memory, second, &tree); };
}

SamplerSlots::~SamplerSlots()
{
    cancelOpens();
}

void SamplerSlots::cancelOpens()
{
    {
        // Every request so far is superseded: an open that ends from now on hands nothing over.
        const std::lock_guard<std::mutex> hold (requestMutex);
        for (auto& number : requestNumbers)
            ++number;
    }
    // An open cannot be interrupted inside FFmpeg: wait however long it takes, as for the render thread.
    while (!opener->removeAllJobs (true, kOpenerWaitLogMs))
        juce::Logger::writeToLog ("video::SamplerSlots: a slot's media is still opening after 10 s");
}

void SamplerSlots::discardMessage (const ControlMessage& message)
{
    if (message.getId() != MessageId::SetSlotSource || static_cast<int> (message.getValue3()) == kCameraMark)
        return;
    auto* source = sourceOf (message);
    releaseSource (source, false);
}

void SamplerSlots::setFactory (Factory newFactory)
{
    factory = std::move (newFactory);
}

SamplerSlots::Slot* SamplerSlots::slotAt (int slot)
{
    return slot >= 0 && slot < slotCount ? &slots[static_cast<size_t> (slot)] : nullptr;
}

const SamplerSlots::Slot* SamplerSlots::slotAt (int slot) const
{
    return slot >= 0 && slot < slotCount ? &slots[static_cast<size_t> (slot)] : nullptr;
}

void SamplerSlots::createDefaultSources()
{
    for (auto& slot : slots)
    {
        if (slot.empty != nullptr)
            continue;
        slot.empty = factory ({}, false, true, true, nullptr, nullptr);
        if (slot.empty == nullptr)
            continue;
        slot.empty->setParameter ("color", 0, 0, 0, 0);
        slot.empty->setSourceFlag (true);
    }
}

bool SamplerSlots::loadSlotMedia (int slot, const juce::String& path, bool option)
{
    if (slotAt (slot) == nullptr || !tree.hasMixerScene())
        return false;
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> hold (requestMutex);
        auto& requested = requestedPaths[static_cast<size_t> (slot)];
        if (!path.endsWith (".glsl") && path.isNotEmpty() && requested == path)
            return true;
        requested = path;
        number = ++requestNumbers[static_cast<size_t> (slot)];
    }
    if (isCameraPath (path))
    {
        // The cameras' list and use counts belong to the render thread.
        const std::lock_guard<std::mutex> hold (requestMutex);
        if (requestNumbers[static_cast<size_t> (slot)] == number)
            core.postMessage (ControlMessage (slot, MessageId::SetSlotSource, (juce::int64)number, path,
                                              option, kCameraMark));
        return true;
    }
    Source* made = nullptr;
    if (path.isNotEmpty())
        made = factory (path, option, false, false, slots[static_cast<size_t> (slot)].memory.get(), nullptr);
    if (made != nullptr)
        made->setSourceFlag (slots[static_cast<size_t> (slot)].flag);
    if (made != nullptr && made->opensOffRenderThread())
        opener->addJob (new OpenJob (*this, slot, number, made, path, option), true);
    else
        handOver (slot, number, made, path, option, kChooseMark);
    return made != nullptr;
}

void SamplerSlots::makeCamera (int slot, std::uint64_t number, const juce::String& path, bool option)
{
    auto* made = factory (path, option, false, false, nullptr, nullptr);
    if (made == nullptr)
        return chooseAndInstall (slot, nullptr, path, option, false);
    made->setSourceFlag (slots[static_cast<size_t> (slot)].flag);
    // A camera another slot shows is shared as it is; a new one opens on a worker.
    if (made->getUseCount() > 1 || !made->opensOffRenderThread())
        return chooseAndInstall (slot, made, path, option, made->getUseCount() > 1);
    opener->addJob (new OpenJob (*this, slot, number, made, path, option), true);
}

void SamplerSlots::handOver (int slot, std::uint64_t number, Source* made, const juce::String& path,
                             bool option, int mark)
{
    {
        // Checked and posted under the lock, so that a later request's message always comes after.
        const std::lock_guard<std::mutex> hold (requestMutex);
        if (requestNumbers[static_cast<size_t> (slot)] == number)
        {
            // The render thread chooses between the new, the standby and the shown source (nothing of a
            // slot's entries changes off it).
            core.postMessage (ControlMessage (
                slot, MessageId::SetSlotSource,
                static_cast<juce::int64> (reinterpret_cast<std::intptr_t> (made)), path, option, mark));
            return;
        }
    }
    releaseSource (made, false);
}

void SamplerSlots::chooseAndInstall (int index, Source* made, const juce::String& path, bool option,
                                     bool opened, bool prepared)
{
    auto& slot = slots[static_cast<size_t> (index)];
    if (auto* mixer = tree.getMixerPlane())
        mixer->setEnabled (true);
    // A source opened on a worker replaces a kept one unless that one shows the path already: reopening
    // it here would hold the render thread for the whole open. One whose texture is made already replaces
    // every kept one, and so does one whose media the kept one would decode again.
    const auto keepsPath = [&] (const Source* kept)
    { return !opened || (!prepared && kept->getPath() == path && !kept->decodesAgainOnLoad()); };
    Source* chosen = made;
    bool fromStandby = false;
    if (made == nullptr)
        chosen = slot.empty;
    else if (slot.standby != nullptr)
    {
        if (slot.standby->getTypeName() == made->getTypeName() && made->isReusable() &&
            keepsPath (slot.standby))
        {
            chosen = slot.standby;
            fromStandby = true;
        }
    }
    else if (slot.current != nullptr && slot.current->isReusable() &&
             slot.current->getTypeName() == made->getTypeName() && !isEmptyType (slot.current) &&
             keepsPath (slot.current))
        chosen = slot.current;
    if (chosen == nullptr)
        return;

    if (made != nullptr && (chosen->getPath() != path || chosen->getPath().isEmpty()))
    {
        const bool inPlace = chosen == slot.current;
        const auto shownPath = chosen->getPath();
        if (slot.current != nullptr && !isEmptyType (slot.current))
        {
            slot.current->stop();
            slot.current->unload();
        }
        chosen->close();
        if (!chosen->openPath (path, option))
        {
            if (chosen != made)
                releaseSource (made);
            else
                releaseSource (chosen);
            // A source reopened in place takes its own media back, so the slot plays on.
            if (inPlace && shownPath.isNotEmpty() && chosen->openPath (shownPath, option))
            {
                chosen->load (shownPath);
                if (slot.active)
                    connectSlot (index, true, false);
            }
            return;
        }
    }
    else if (slot.current != nullptr && !isEmptyType (slot.current))
        slot.current->stop();

    if (made == nullptr)
    {
        // The shown source waits as standby; an earlier standby is replaced.
        if (slot.current != nullptr && slot.current != slot.empty && slot.current != slot.standby)
        {
            releaseClip (slot.standby);
            slot.standby = slot.current;
        }
    }
    else if (chosen != made)
    {
        releaseClip (made);
        if (fromStandby)
            slot.standby = nullptr;
    }
    else if (slot.standby != nullptr)
    {
        if (slot.current == slot.standby)
            slot.current = nullptr;
        releaseClip (slot.standby);
    }
    setSlotSource (index, chosen);
}

void SamplerSlots::releaseClip (Source*& entry)
{
    if (entry != nullptr && entry->getTypeName() == "SourceVideoClientThreaded" && entry->getUseCount() < 2)
        opener->addJob (new ReleaseJob (std::exchange (entry, nullptr)), true);
    else
        releaseSource (entry);
}

void SamplerSlots::park (int index, Source* source, const juce::String& path, bool option, bool prepared)
{
    parked.push_back ({index, source, path, option, passNumber, prepared});
    preparedThisPass = index;
}

void SamplerSlots::dropParked (int index)
{
    // A later request of the slot supersedes a parked install.
    for (auto it = parked.begin(); it != parked.end();)
    {
        if (it->slot != index)
        {
            ++it;
            continue;
        }
        releaseSource (it->source);
        it = parked.erase (it);
    }
}

bool SamplerSlots::installParked()
{
    const auto pass = passNumber++;
    // What this pass's messages parked waits for the next pass.
    if (parked.empty() || parked.front().pass >= pass)
        return false;
    if (auto& refused = parked.front(); !refused.prepared)
    {
        // Its texture is made in this pass and filled in the next, as when the first one was made.
        refused.prepared = refused.source->prepareTexture();
        refused.pass = pass;
        preparedThisPass = refused.slot;
        if (refused.prepared)
            return false;
        juce::Logger::writeToLog ("Video: no texture could be made for " + refused.path +
                                  "; its slot keeps what it had");
        releaseSource (refused.source);
        parked.erase (parked.begin());
        return false;
    }
    auto install = parked.front();
    parked.erase (parked.begin());
    chooseAndInstall (install.slot, install.source, install.path, install.option, true, true);
    installedThisPass = install.slot;
    return true;
}

bool SamplerSlots::setSlotSource (int index, Source* source)
{
    auto* slot = slotAt (index);
    if (slot == nullptr || source == nullptr)
        return false;
    auto* old = slot->current;
    const bool toEmpty = isEmptyType (source);
    const bool switchingToEmpty = old != nullptr && toEmpty;
    if (switchingToEmpty && slot->standby != nullptr)
        slot->standby->unload();
    const bool realReplacedReal = old != nullptr && old != source && !isEmptyType (old) && !toEmpty;
    if (realReplacedReal)
    {
        if (slot->standby == old)
            slot->standby = nullptr;
        // A clip that opened on a worker closes on one too; its texture goes with the next pass.
        releaseClip (slot->current);
    }
    slot->current = source;
    const auto textureBefore = source->getTextureName();
    if (!toEmpty)
        source->load (source->getPath());
    if (!realReplacedReal && !switchingToEmpty)
        core.setContinuousPolling();
    // An active slot whose source changed, or reloaded under a new texture, would keep its column on the
    // old texture.
    if (slot->active && old != source && !toEmpty)
    {
        // A source opened on a worker may arrive after the pad started playing: it starts as the
        // slot's activation would have started it.
        applyActive (index);
    }
    else if (slot->active && (old != source || source->getTextureName() != textureBefore))
    {
        const int other = columnActiveSlot (index / kRows);
        connectSlot (toEmpty && other >= 0 ? other : index, true, toEmpty && other < 0);
    }
    return false;
}

bool SamplerSlots::loadSlotMediaNow (int slot, const juce::String& path, bool option)
{
    if (path.isEmpty() || slotAt (slot) == nullptr)
        return false;
    auto* source = factory (path, option, true, false, nullptr, nullptr);
    if (source == nullptr)
        return false;
    source->setSourceFlag (true);
    return setSlotSource (slot, source);
}

void SamplerSlots::releaseSource (Source*& entry, bool onRenderThread)
{
    if (entry == nullptr)
        return;
    if (!onRenderThread && entry->needsRenderThreadRelease())
    {
        const std::lock_guard<std::mutex> hold (deferredMutex);
        deferred.push_back (entry);
    }
    else if (entry->getUseCount() < 2)
        delete entry;
    else
        entry->addUse (-1);
    entry = nullptr;
}

void SamplerSlots::connectSlot (int index, bool refreshSizes, bool disconnect)
{
    auto* mixer = tree.getMixerPlane();
    auto* slot = slotAt (index);
    if (mixer == nullptr || slot == nullptr)
        return;
    const int column = index / kRows;
    if (!disconnect)
    {
        if (slot->current == nullptr)
            return;
        mixer->setTexture (slot->current->getTextureName(), column, slot->current->getTextureFiltering());
        const auto scale = slot->current->getTextureScale();
        mixer->setUnitScale (column, scale.x, scale.y);
    }
    else if (!slots.empty() && slots[0].empty != nullptr)
    {
        mixer->setTexture (slots[0].empty->getTextureName(), column, 0);
        mixer->setUnitScale (column, 1.0f, 1.0f);
    }
    applyOutputRoute (0, true);
    if (refreshSizes)
        refreshPreviewSize();
}

void SamplerSlots::applyOutputRoute (int output, bool force)
{
    auto* mixer = tree.getMixerPlane();
    if (mixer == nullptr || output < 0 || output >= static_cast<int> (routes.size()))
        return;
    if (!force && routeApplied)
        return;
    routeApplied = true;
    if (tree.getCamera (0) == nullptr)
    {
        mixer->setUniform ("alpha" + columnLetterOf (output), true, true, 0.0f);
        return;
    }
    refreshPreviewSize();
    mixer->setUniform ("route" + columnLetterOf (output), true, false,
                       static_cast<float> (routes[(size_t)output]));
    tree.getFxBox().refreshTarget (output);
    mixer->fitViewports();
}

void SamplerSlots::refreshPreviewSize()
{
    auto* preview = tree.getPreviewPlane();
    if (preview == nullptr)
        return;
    // While a take runs the preview draws at the take's size.
    const auto& take = tree.getRecording();
    if (take.isRunning())
        preview->setRenderTexture (tree.getCamera (0), 0, take.getFrameWidth(), take.getFrameHeight(), false);
    else
        preview->setRenderTexture (tree.getCamera (0), 0, -1, -1, false);
}

int SamplerSlots::columnActiveSlot (int column) const
{
    if (column < 0 || column >= kColumns)
        return -1;
    for (int row = 0; row < kRows; ++row)
    {
        const auto* slot = slotAt (column * kRows + row);
        if (slot != nullptr && slot->active && slot->current != nullptr && !isEmptyType (slot->current))
            return column * kRows + row;
    }
    return -1;
}

bool SamplerSlots::isSlotEmpty (int index) const
{
    const auto* slot = slotAt (index);
    return slot == nullptr || slot->current == nullptr || slot->current == slot->empty;
}

bool SamplerSlots::isColumnUpsideDown (int column) const
{
    const auto* slot = slotAt (columnActiveSlot (column));
    return slot != nullptr && slot->current->getTextureScale().y == -1.0f;
}

void SamplerSlots::applyStopRequest()
{
    if (!stopRequested.exchange (false))
        return;
    for (auto& slot : slots)
        if (slot.current != nullptr && slot.current != slot.empty && slot.current != slot.standby)
            slot.current->stop();
}

bool SamplerSlots::handles (MessageId id) noexcept
{
    for (const auto base : kColumnMessages)
        if (columnOf (id, base) >= 0)
            return true;
    return isWithin (id, MessageId::LoadSlotMedia, MessageId::SlotPartialTrack);
}

bool SamplerSlots::handleMessage (const ControlMessage& message)
{
    deleteDeferred();
    const auto id = message.getId();
    if (columnOf (id, MessageId::SetSlotActive) >= 0)
        return setActive (message);
    if (columnOf (id, MessageId::SetSlotKey) >= 0)
    {
        setKey (message);
        return true;
    }
    if (columnOf (id, MessageId::SetSlotPlacement) >= 0)
    {
        setPlacement (message);
        return true;
    }
    if (columnOf (id, MessageId::SetSlotSourceFlag) >= 0)
    {
        if (auto* slot = slotAt (rowSlot (message, MessageId::SetSlotSourceFlag)))
        {
            slot->flag = !static_cast<bool> (message.getValue0());
            if (slot->current != nullptr)
                slot->current->setSourceFlag (slot->flag);
        }
        return true;
    }
    const std::pair<MessageId, const char*> loopEvents[] = {{MessageId::RowLoopStarted, "loopStarted"},
                                                            {MessageId::RowLoopStopped, "loopStopped"},
                                                            {MessageId::RowLoopChanged, "loopChanged"}};
    for (const auto& [base, event] : loopEvents)
    {
        if (columnOf (id, base) >= 0)
        {
            sendEvent (rowSlot (message, base), event, message, 3);
            return false;
        }
    }
    if (columnOf (id, MessageId::SetSlotShaderValue) >= 0)
    {
        auto* slot = slotAt (rowSlot (message, MessageId::SetSlotShaderValue));
        if (tree.getMixerPlane() != nullptr && slot != nullptr && slot->current != nullptr)
            slot->current->setInput (message.getValue0().toString(), message.getValue1());
        return true;
    }
    const auto target = message.getTarget();
    switch (id)
    {
    case MessageId::LoadSlotMedia:
        dropParked (target);
        loadSlotMediaNow (target, message.getValue0().toString(), static_cast<bool> (message.getValue1()));
        return false;
    case MessageId::SetSlotSource:
    {
        const auto mark = static_cast<int> (message.getValue3());
        if (mark == kCameraMark)
        {
            // A later request of the slot supersedes a parked install, a camera's too.
            dropParked (target);
            if (slotAt (target) != nullptr)
                makeCamera (target, (std::uint64_t) static_cast<juce::int64> (message.getValue0()),
                            message.getValue1().toString(), static_cast<bool> (message.getValue2()));
            return false;
        }
        auto* source = sourceOf (message);
        dropParked (target);
        const bool parks = mark == kOpenedMark && slotAt (target) != nullptr && source != nullptr;
        if (const bool prepared = parks && source->prepareTexture();
            prepared || (parks && source->awaitsTexture()))
            park (target, source, message.getValue1().toString(), static_cast<bool> (message.getValue2()),
                  prepared);
        else if (mark == kChooseMark || mark == kOpenedMark)
        {
            if (slotAt (target) != nullptr)
                chooseAndInstall (target, source, message.getValue1().toString(),
                                  static_cast<bool> (message.getValue2()), mark == kOpenedMark);
            else
                releaseSource (source);
        }
        else
            setSlotSource (target, source);
        return false;
    }
    case MessageId::SlotCuePositionChanged:
        sendEvent (target, "cuePositionChanged", message, 2);
        return false;
    case MessageId::SlotLocatorPositionChanged:
        sendEvent (target, "locatorPositionChanged", message, 4);
        return false;
    case MessageId::SlotLoopStarted:
        sendEvent (target, "loopStarted", message, 3);
        return false;
    case MessageId::SlotLoopStopped:
        sendEvent (target, "loopStopped", message, 3);
        return false;
    case MessageId::SlotLoopChanged:
        sendEvent (target, "loopChanged", message, 3);
        return false;
    case MessageId::SetFxRouteEvent:
        if (slotAt (target) != nullptr)
            tree.getFxBox().setClocksForTarget (0, static_cast<bool> (message.getValue2()),
                                                static_cast<double> (message.getValue0()),
                                                static_cast<double> (message.getValue1()));
        return false;
    case MessageId::SlotPartialTrack:
        sendEvent (target, "partialTrack", message, 2);
        return true;
    default:
        return false;
    }
}

void SamplerSlots::sendEvent (int index, const char* event, const ControlMessage& message, int values)
{
    auto* slot = slotAt (index);
    if (slot == nullptr || slot->current == nullptr)
        return;
    const std::array<const juce::var*, 4> given{&message.getValue0(), &message.getValue1(),
                                                &message.getValue2(), &message.getValue3()};
    std::array<double, 4> v{-1.0, -1.0, -1.0, -1.0};
    for (int i = 0; i < values; ++i)
        v[(size_t)i] = static_cast<double> (*given[(size_t)i]);
    slot->current->setParameter (event, v[0], v[1], v[2], v[3]);
}

bool SamplerSlots::setActive (const ControlMessage& message)
{
    const int index = rowSlot (message, MessageId::SetSlotActive);
    auto* slot = slotAt (index);
    if (slot == nullptr)
        return true;
    slot->active = static_cast<bool> (message.getValue0());
    applyActive (index);
    return true;
}

void SamplerSlots::applyActive (int index)
{
    auto* slot = slotAt (index);
    if (slot == nullptr || slot->current == nullptr)
        return;
    const bool on = slot->active;
    const int column = index / kRows;
    slot->current->setActive (on);
    auto* mixer = tree.getMixerPlane();
    if (mixer == nullptr)
        return;
    const bool ownReal = !isEmptyType (slot->current);
    const bool columnActive = columnHasActiveSource (column);
    mixer->setUniform ("sampler" + columnLetterOf (column) + "IsActive", true, false,
                       columnActive || (on && ownReal) ? 1.0f : 0.0f);
    if (on || !columnActive)
    {
        mixer->setAlphaEnabled (column, on);
        const bool refresh = slot->current != slot->empty;
        connectSlot (index, refresh, !on);
    }
}

void SamplerSlots::setKey (const ControlMessage& message)
{
    auto* mixer = tree.getMixerPlane();
    if (mixer == nullptr)
        return;
    const auto stem = "samplerKey" + columnLetterOf (columnOf (message.getId(), MessageId::SetSlotKey));
    const auto argb = static_cast<juce::uint32> (static_cast<juce::int64> (message.getValue1()));
    if (argb == 0)
    {
        mixer->setUniform (stem + "IsActive", true, false, 0.0f);
        return;
    }
    const juce::Colour colour (argb);
    mixer->setUniform (stem + "IsActive", true, false, 1.0f);
    mixer->setVector3Uniform (stem, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue());
    mixer->setUniform (stem + "ToleranceParam1", true, false, static_cast<float> (message.getValue2()));
    mixer->setUniform (stem + "ToleranceParam2", true, false, static_cast<float> (message.getValue3()));
}

void SamplerSlots::setPlacement (const ControlMessage& message)
{
    auto* mixer = tree.getMixerPlane();
    if (mixer == nullptr)
        return;
    const int column = columnOf (message.getId(), MessageId::SetSlotPlacement);
    auto s = 2.0 * static_cast<double> (message.getValue0());
    // A scale of 0 (or no number) would make the scroll infinite or NaN.
    if (s == 0.0 || !std::isfinite (s))
        s = 0.0001;
    const auto k = 1.0 / s;
    const auto x = static_cast<double> (message.getValue1());
    const auto y = static_cast<double> (message.getValue2());
    const auto u = (1.0 - 2.0 * x) * k;
    const auto v = (isColumnUpsideDown (column) ? 2.0 * (1.0 - y) - 1.0 : 2.0 * y - 1.0) * k;
    mixer->setUnitTransform (column, static_cast<float> (s), static_cast<float> (u), static_cast<float> (v));
}

bool SamplerSlots::update()
{
    bool changed = false;
    // The install wrote its texture black in this pass: its first picture goes to the next one. A slot
    // whose next source's texture was made in this pass skips its shown source's picture too (it is
    // replaced in the next pass).
    const auto installed = std::exchange (installedThisPass, -1);
    const auto prepared = std::exchange (preparedThisPass, -1);
    const auto updates = [&] (int index)
    {
        const auto& slot = slots[static_cast<size_t> (index)];
        return slot.active && slot.current != nullptr && index != installed && index != prepared;
    };
    for (int index = 0; index < slotCount; ++index)
    {
        auto& slot = slots[static_cast<size_t> (index)];
        if (!updates (index))
            continue;
        if (slot.current->hasEnded())
            connectSlot (index, true, false);
        // A source that made a new texture is bound again, also when it made it inside this update.
        if (slot.current->textureRecreated())
            connectShowing (slot.current);
        // A source several slots show (a camera) takes one update a pass: its steps are per pass.
        bool updatedAlready = false;
        for (int before = 0; before < index && !updatedAlready; ++before)
            updatedAlready = updates (before) && slots[static_cast<size_t> (before)].current == slot.current;
        if (updatedAlready)
            continue;
        changed = slot.current->update (true) || changed;
        if (slot.current->textureRecreated())
        {
            connectShowing (slot.current);
            changed = true;
        }
    }
    return changed;
}

void SamplerSlots::connectShowing (Source* source)
{
    // A camera shown by several slots says once that it made its texture anew: every column showing it
    // lets go of the old one, which the rebuild freed.
    for (int index = 0; index < slotCount; ++index)
    {
        const auto& slot = slots[static_cast<size_t> (index)];
        if (slot.active && slot.current == source)
            connectSlot (index, false, false);
    }
}

void SamplerSlots::syncClock (SyncClock& clock)
{
    for (int index = 0; index < slotCount; ++index)
    {
        auto* source = slots[static_cast<size_t> (index)].current;
        if (source == nullptr)
            continue;
        if (source->followsMediaPosition())
            source->setMediaPosition (clock.getPadMediaPosition (index));
        if (source->followsPlayTime())
            source->setPlayTime (clock.getPadMediaSecondPosition (index));
    }
}

bool SamplerSlots::syncAudio (SyncAudio& audio)
{
    level = static_cast<float> (audio.getAudioLevel (0));
    history[static_cast<size_t> (historyWrite)] = level;
    historyWrite = (historyWrite + 1) % kAudioLength;
    historyFill = std::min (historyFill + 1, kAudioLength);
    if ((spectrumUsers > 0) != spectrumOn)
    {
        spectrumOn = spectrumUsers > 0;
        audio.setAudioSpectrumEnabled (-1, spectrumOn);
    }
    if ((waveformUsers > 0) != waveformOn)
    {
        waveformOn = waveformUsers > 0;
        audio.setAudioWaveformEnabled (-1, waveformOn);
    }
    if (spectrumOn)
        audio.getAudioSpectrum (-1, spectrum.data(), kAudioLength, 0.9f);
    if (waveformOn)
        audio.getAudioWaveform (-1, waveform.data(), kAudioLength);
    return tree.getFxBox().syncAudio (audio);
}

std::vector<float> SamplerSlots::getLevelHistory() const
{
    std::vector<float> oldestFirst;
    oldestFirst.reserve (static_cast<size_t> (historyFill));
    const int start = historyFill < kAudioLength ? 0 : historyWrite;
    for (int i = 0; i < historyFill; ++i)
        oldestFirst.push_back (history[static_cast<size_t> ((start + i) % kAudioLength)]);
    return oldestFirst;
}

void SamplerSlots::copyLevelHistory (float* out) const noexcept
{
    // Newest last: the entries before the first level read 0.
    const int missing = kAudioLength - historyFill;
    const int start = historyFill < kAudioLength ? 0 : historyWrite;
    for (int i = 0; i < kAudioLength; ++i)
        out[i] = i < missing ? 0.0f : history[static_cast<size_t> ((start + i - missing) % kAudioLength)];
}

void SamplerSlots::deleteDeferred()
{
    std::vector<Source*> doomed;
    {
        const std::lock_guard<std::mutex> hold (deferredMutex);
        doomed.swap (deferred);
    }
    for (auto* source : doomed)
        releaseSource (source);
}

void SamplerSlots::releaseAll()
{
    applyStopRequest();
    std::vector<Source*> released;
    const auto releaseOnce = [&released, this] (Source*& entry)
    {
        if (entry == nullptr)
            return;
        if (std::find (released.begin(), released.end(), entry) != released.end())
        {
            entry = nullptr;
            return;
        }
        released.push_back (entry);
        releaseSource (entry);
    };
    for (auto& install : parked)
        releaseSource (install.source);
    parked.clear();
    for (auto& slot : slots)
    {
        // A source may sit in two entries of one slot on one use; a camera shown by several slots holds
        // one use for each of them.
        released.clear();
        releaseOnce (slot.current);
        releaseOnce (slot.empty);
        releaseOnce (slot.standby);
        slot.active = false;
    }
    deleteDeferred();
    routeApplied = false;
    const std::lock_guard<std::mutex> hold (requestMutex);
    for (auto& path : requestedPaths)
        path = {};
    for (auto& number : requestNumbers)
        ++number;
}

Source* SamplerSlots::getCurrent (int slot) const
{
    const auto* s = slotAt (slot);
    return s != nullptr ? s->current : nullptr;
}

Source* SamplerSlots::getEmpty (int slot) const
{
    const auto* s = slotAt (slot);
    return s != nullptr ? s->empty : nullptr;
}

Source* SamplerSlots::getStandby (int slot) const
{
    const auto* s = slotAt (slot);
    return s != nullptr ? s->standby : nullptr;
}

bool SamplerSlots::isActive (int slot) const
{
    const auto* s = slotAt (slot);
    return s != nullptr && s->active;
}

bool SamplerSlots::getSourceFlag (int slot) const
{
    const auto* s = slotAt (slot);
    return s == nullptr || s->flag;
}

FrameBlockPool* SamplerSlots::getFrameMemory (int slot) const
{
    const auto* s = slotAt (slot);
    return s != nullptr ? s->memory.get() : nullptr;
}

} // namespace video

/*
 * Auditions media with a free play laid over the ordinary pad. Free play has no flag of its own
 * here: the base pad's play/pause block serves as one, and applyFreePlayState brings the play
 * mode, the posted control and the listeners in line with it. Starts and stops go through
 * applyPlayState to the session. A stop reported by the processor arrives on the audio thread,
 * leaves a pending mark and is settled by handleAsyncUpdate on the message thread.
 */
#include "engine/pads/PreviewPad.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/ListenerWalk.h"
#include "engine/pads/PadSession.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlValue.h"
#include "control/MethodValueControl.h"

namespace torvane_engine
{

namespace
{

    constexpr juce::uint8 previewFamily = 33;
    constexpr juce::uint8 previewDevice = 1;

} // namespace

PreviewPad::PreviewPad (PadSession& padSession, DeviceMapper* mapper, PadMediaImporter* mediaImporter)
    : Pad (padSession, mapper, -2, loopGrid, -2, mediaImporter)
{
    setAddressBytes (previewFamily, previewDevice);
    setSaveRowChanges (false);
    setPlayPauseBlocked (false);

    setAddress (previewFamily, previewDevice, "PreviewPad");
    addControls();
    addControl (new control::LogicMethodValueControl<PreviewPad> (this, &PreviewPad::isFreePlaying,
                                                                  &PreviewPad::setFreePlay),
                toNumber (PadControlId::freePlayPause), "FreePlayPause", "Play Unquantized",
                control::ControlInfo::Direction::inOut);
    // Registration follows the adding of the controls, so the control centre and the mapper are
    // handed a pad whose controls already exist.
    if (auto* centre = getSession().getServices().getControlCenter())
        centre->registerControllable (*this);
    if (mapper != nullptr)
        mapper->registerControlled (*this, previewFamily, previewDevice);
}

PreviewPad::~PreviewPad()
{
    // An update still queued would otherwise call handleAsyncUpdate on a pad that is being
    // destroyed.
    cancelPendingUpdate();
}

bool PreviewPad::isFreePlaying() const noexcept
{
    return isPlayPauseBlocked();
}

void PreviewPad::addListener (Listener* listener)
{
    if (listener != nullptr)
        freePlayListeners.addIfNotAlreadyThere (listener);
}

void PreviewPad::removeListener (Listener* listener)
{
    freePlayListeners.removeFirstMatchingValue (listener);
}

void PreviewPad::setFreePlay (bool on)
{
    // The flag goes first because both calls below read it back through isFreePlaying; in the
    // other order they would act on the old state.
    setPlayPauseBlocked (on);
    applyFreePlayState();
    applyPlayState (on);
    if (isFreePlaying())
    {
        setStringOutput (PadControlId::playingTrackId, {});
        postControl (PadControlId::playPause, {control::ControlValue::logicTag, getPlayPauseState()});
    }
}

void PreviewPad::applyFreePlayState()
{
    const bool freePlaying = isFreePlaying();
    setPlayModeId (toNumber (freePlaying ? PadPlayMode::oneShot : PadPlayMode::loop));
    postControl (PadControlId::freePlayPause, {control::ControlValue::logicTag, freePlaying});

    callListenersLastToFirst (freePlayListeners, [this, freePlaying] (Listener& listener)
                              { listener.previewFreePlayChanged (this, freePlaying); });
}

void PreviewPad::trigger (bool pressedNow)
{
    Pad::trigger (pressedNow);
    if (getSession().isClockStopped())
        fireQuantizedActionNow();
}

void PreviewPad::applyPlayState (bool play)
{
    getSession().setPreviewPlayState (play, isFreePlaying());
    if (play)
        applyLoopingFromPlayMode();
    else
        setPlayPauseBlocked (false);
}

void PreviewPad::loadMedia (const juce::String& path)
{
    Pad::loadMedia (path);
    setPlayPauseBlocked (false);
}

void PreviewPad::audioProcessorParameterChanged (juce::AudioProcessor* changed, int parameterIndex,
                                                 float value)
{
    Pad::audioProcessorParameterChanged (changed, parameterIndex, value);

    auto* processor = getAudioProcessor();
    if (processor == nullptr || changed != processor ||
        processor->getLocalId (parameterIndex) != PadAudioProcessor::kPlaybackState)
        return;

    // Truncation picks the state from the scaled value: 0.25 gives 2 and 0.75 gives 6, the two
    // states that end free play here.
    const int playbackState = static_cast<int> (value * 8.0f);
    if ((playbackState == 2 || playbackState == 6) && isFreePlaying())
    {
        // The play mode is a row write and the listeners are user interface: both wait for the message
        // thread.
        freePlayEndPending = true;
        triggerAsyncUpdate();
    }
}

void PreviewPad::handleAsyncUpdate()
{
    Pad::handleAsyncUpdate();
    // The exchange takes the request once. Free play may have been switched off since the audio
    // thread left it, and then nothing remains to end.
    if (freePlayEndPending.exchange (false) && isFreePlaying())
    {
        // Media started again in the meantime keeps free play on, since the flag becomes whatever
        // isPlaying says now.
        setPlayPauseBlocked (isPlaying());
        applyFreePlayState();
    }
}

} // namespace torvane_engine

/*
 * Publishes the video object's state as controls and turns changes from controls, settings and a
 * plug-in host into messages for the video core. A typical setter checks the value, stores it in
 * an atomic field, sends the core a message, posts the resulting value to its control and, where
 * the value is saved, writes the setting. settingChanged feeds stored settings through these same
 * setters. Host parameters cross threads in two steps: syncHostParameters records requests and
 * raises a signal, then deliverHostChanges applies them.
 */
#include "videobridge/Video.h"

#include "videobridge/VideoSettings.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "engine/core/DeviceMapper.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSourceRegistry.h"

#include <cmath>

namespace torvane_engine_video
{

namespace
{

    // Effect parameter values this close count as equal. It is the spacing of doubles just above
    // 1.0, so it absorbs no float rounding: 0.1 narrowed to float and widened again is off by
    // about 1.5e-9 and counts as a change.
    constexpr double kFxParamEpsilon = 2.220446049250313e-16; // 2^-52
    constexpr const char* kTransitionsUri = "data://video/transitions";

    // Wraps a 1-based list position into 1..count: from below by the remainder, from above so that a
    // multiple of count ends on the last item.
    int wrapIntoList (int position, int count) noexcept
    {
        // count must be above zero, as the remainder divides by it; the callers return early on an
        // empty list. With count 5, position 0 gives 5, -1 gives 5 - 1 = 4 and -5 gives 5 again.
        if (position < 1)
            return count + (position % count);
        // With count 5, position 6 gives 5 % 5 + 1 = 1 and 10 gives 9 % 5 + 1 = 5. Without the
        // shift by one, 10 would give 0, which is no position.
        if (position > count)
            return ((position - 1) % count) + 1;
        return position;
    }

    // The number stored in kRecAudioFormatIsForcedTo. Names are compared with regard to case, and
    // any other name gives 1.
    int formatCode (const juce::String& name)
    {
        if (name == "WAV")
            return 0;
        if (name == "OGG")
            return 2;
        if (name == "FLAC")
            return 3;
        return 1;
    }

} // namespace

void Video::registerControls()
{
    using Direction = control::ControlInfo::Direction;
    using Self = Video;

    setAddress (kFamily, kDevice, "Video");
    addControl (new control::LogicMethodOutputControl<Self> (this, &Self::isEngineStarting),
                Ids::engineStarting, "VideoEngineStarting", "Video Engine Starting", Direction::out, true);
    addControl (new control::LogicMethodOutputControl<Self> (this, &Self::isEngineStarted),
                Ids::engineStarted, "VideoEngineStarted", "Video Engine Started", Direction::out, true);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isExternalDisplayConnected,
                                                            &Self::setConnectExternalDisplay),
                Ids::connectExternalDisplay, "ConnectExternalDisplay", "ConnectExternalDisplay",
                Direction::inOut, true);
    // Without the feature the control is not added at all; settingChanged tests the same flag
    // before it acts on the sharing setting.
    if (screenSharingFeature)
        addControl (new control::LogicMethodValueControl<Self> (this, &Self::isScreenSharing,
                                                                &Self::setScreenSharing),
                    Ids::screenSharing, "ScreenSharing", "ScreenSharing", Direction::inOut);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::toggleExternalDisplay),
                Ids::toggleExternalDisplay, "ToggleExternalDisplay", "ToggleExternalDisplay", Direction::in);
    addControl (new control::IntegerMethodValueControl<Self> (this, &Self::getTransitionType,
                                                              &Self::setTransitionType),
                Ids::transitionType, "TransitionType", "Video Transition Type", Direction::inOut);
    addControl (new control::StringMethodOutputControl<Self> (this, &Self::getRecordWarningMessage),
                Ids::recordWarningMessage, "RecordWarningMessage", "Record Warning Message", Direction::out);
    addControl (new control::RealMethodOutputControl<Self> (this, &Self::getMuxProgress),
                Ids::recordMuxProgress, "RecordMuxProgress", "Record Mux Progress", Direction::out);

    const auto addNormal = [this] (uint32_t id, const char* name, const char* label,
                                   double (Self::*getter)() const, void (Self::*setter) (double))
    {
        addControl (new control::NormalMethodValueControl<Self> (this, getter, setter), id, name, label,
                    Direction::inOut);
    };
    addNormal (Ids::masterVolume, "MasterVolume", "Master Volume", &Self::getMasterVolume,
               &Self::setMasterVolume);
    addNormal (Ids::masterHue, "MasterHue", "Master Hue", &Self::getMasterHue, &Self::setMasterHue);
    addNormal (Ids::masterContrast, "MasterContrast", "Master Contrast", &Self::getMasterContrast,
               &Self::setMasterContrast);
    addNormal (Ids::masterBrightness, "MasterBrightness", "MasterBrightness", &Self::getMasterBrightness,
               &Self::setMasterBrightness);
    addNormal (Ids::masterSaturation, "MasterSaturation", "Master Saturation", &Self::getMasterSaturation,
               &Self::setMasterSaturation);
    // Ids 13 to 20 alternate X and Y by corner, while the perspective setters post to
    // Ids::masterPerspectiveX0 + 2 * corner, plus 1 for Y. Both must keep the same layout: corner
    // 2 has X at 13 + 4 = 17 and Y at 18.
    addNormal (13, "MasterPerspectiveX0", "MasterPerspectiveX0", &Self::getCornerX<0>, &Self::setCornerX<0>);
    addNormal (14, "MasterPerspectiveY0", "MasterPerspectiveY0", &Self::getCornerY<0>, &Self::setCornerY<0>);
    addNormal (15, "MasterPerspectiveX1", "MasterPerspectiveX1", &Self::getCornerX<1>, &Self::setCornerX<1>);
    addNormal (16, "MasterPerspectiveY1", "MasterPerspectiveY1", &Self::getCornerY<1>, &Self::setCornerY<1>);
    addNormal (17, "MasterPerspectiveX2", "MasterPerspectiveX2", &Self::getCornerX<2>, &Self::setCornerX<2>);
    addNormal (18, "MasterPerspectiveY2", "MasterPerspectiveY2", &Self::getCornerY<2>, &Self::setCornerY<2>);
    addNormal (19, "MasterPerspectiveX3", "MasterPerspectiveX3", &Self::getCornerX<3>, &Self::setCornerX<3>);
    addNormal (20, "MasterPerspectiveY3", "MasterPerspectiveY3", &Self::getCornerY<3>, &Self::setCornerY<3>);
    addControl (
        new control::IntegerMethodValueControl<Self> (this, &Self::getVideoFxIndex, &Self::setVideoFxIndex),
        Ids::videoFxIndex, "VideoFxIndex", "Video Fx Index", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isVideoFxOn, &Self::setVideoFxOn),
                Ids::videoFxOnOff, "VideoFxOnOff", "VideoFxOnOff", Direction::inOut);
    addControl (
        new control::LogicMethodValueControl<Self> (this, &Self::isVideoFxLocked, &Self::setVideoFxLock),
        Ids::videoFxOnLock, "VideoFxOnLock", "VideoFxOnLock", Direction::inOut);
    addNormal (Ids::videoFxParamX, "VideoFxParamX", "VideoFxParamX", &Self::getVideoFxParamX,
               &Self::setVideoFxParamX);
    addNormal (Ids::videoFxParamY, "VideoFxParamY", "VideoFxParamY", &Self::getVideoFxParamY,
               &Self::setVideoFxParamY);

    if (auto* centre = control::ControlCenter::getInstance())
        centre->registerControllable (*this);
    if (auto* mapper = dynamic_cast<torvane_engine::DeviceMapper*> (parent))
        mapper->registerControlled (*this, kFamily, kDevice);
}

//==================================================================================================
// Engine state and the external display.

bool Video::isEngineStarting() const
{
    // Before the layout is ready the answer is false; after that, a core that is missing or not
    // running counts as starting.
    if (!layoutReady.load())
        return false;
    return core == nullptr || !core->isRunning();
}

bool Video::isEngineStarted() const
{
    return core != nullptr && core->isRunning();
}

bool Video::isExternalDisplayConnected() const
{
    return layoutReady.load() && connectExternalDisplay.load();
}

void Video::setConnectExternalDisplay (bool connect)
{
    connectExternalDisplay.store (connect);
    storeSetting (VideoSettings::kVideoOutputIsFullscreen, settings::PropertyValue (connect));
    updateExternalDisplay();
}

void Video::toggleExternalDisplay()
{
    connectExternalDisplay.store (!connectExternalDisplay.load());
    updateExternalDisplay();
}

void Video::updateExternalDisplay()
{
    // A wish for the display that comes before the layout is ready is reported and saved as false;
    // this method leaves the flag itself alone.
    const bool on = layoutReady.load() && connectExternalDisplay.load();
    postLogic (Ids::connectExternalDisplay, on);
    storeSetting (VideoSettings::kVideoOutputIsFullscreen, settings::PropertyValue (on));
    if (on)
        sendEvent ("SCREEN", "Use Full-Screen", {});
}

void Video::setScreenSharing (bool on)
{
    if (on == screenSharing.load())
        return;
    postToCore (video::ControlMessage (-1, on ? video::MessageId::StartScreenSharing
                                              : video::MessageId::StopScreenSharing));
    postLogic (Ids::screenSharing, on);
    // The field changes before the setting is written: should that write come back through
    // settingChanged, the check at the top finds the value in force and ends the round.
    screenSharing.store (on);
    storeSetting (VideoSettings::kScreenSharingOutput, settings::PropertyValue (on));
    if (on)
        sendEvent ("SCREEN", "Use Screen Sharing", "syphon");
}

//==================================================================================================
// Transition and master picture.

int Video::getTransitionType() const
{
    // Positions count from 1 for the control and from 0 in the core. Without a core the answer is
    // -1, which is no position.
    return core != nullptr ? core->getTransitionIndex() + 1 : -1;
}

void Video::setTransitionType (int position)
{
    auto* list = maquillage::DataSourceRegistry::getInstance().getDataSource (kTransitionsUri);
    const int count = list != nullptr ? list->getNumItems() : 0;
    // A missing or empty list ends the call here, before wrapIntoList would divide by zero.
    if (count <= 0)
        return;
    position = wrapIntoList (position, count);
    // With 8 transitions, a request for 9 wraps to 1: the core gets index 0, and the control shows
    // 1 rather than the 9 asked for.
    postToCore (video::ControlMessage (-1, video::MessageId::SetTransition, position - 1));
    post (Ids::transitionType, control::ControlValue (control::ControlValue::integerTag, position));
}

// The common path of the master setters. A value that is not finite is dropped before anything is
// stored; no range is enforced here, and an unchanged value is sent again. settingId 0 means the
// value is not saved, as with the master volume.
void Video::setMaster (std::atomic<double>& field, video::MessageId messageId, uint32_t controlId,
                       int settingId, double value)
{
    if (!std::isfinite (value))
        return;
    field.store (value);
    postToCore (video::ControlMessage (-1, messageId, value));
    postNormal (controlId, value);
    if (settingId != 0)
        storeSetting (settingId, settings::PropertyValue (value));
}

void Video::setMasterVolume (double value)
{
    setMaster (masterVolume, video::MessageId::SetAlpha, Ids::masterVolume, 0, value);
}

void Video::setMasterHue (double value)
{
    setMaster (masterHue, video::MessageId::SetHue, Ids::masterHue, VideoSettings::kVideoOutputHue, value);
}

void Video::setMasterContrast (double value)
{
    setMaster (masterContrast, video::MessageId::SetContrast, Ids::masterContrast,
               VideoSettings::kVideoOutputContrast, value);
}

void Video::setMasterBrightness (double value)
{
    setMaster (masterBrightness, video::MessageId::SetBrightness, Ids::masterBrightness,
               VideoSettings::kVideoOutputBrightness, value);
}

void Video::setMasterSaturation (double value)
{
    setMaster (masterSaturation, video::MessageId::SetSaturation, Ids::masterSaturation,
               VideoSettings::kVideoOutputSaturation, value);
}

double Video::getPerspectiveX (int corner) const
{
    return corner >= 0 && corner < 4 ? perspectiveX[(size_t)corner].load() : 0.0;
}

double Video::getPerspectiveY (int corner) const
{
    return corner >= 0 && corner < 4 ? perspectiveY[(size_t)corner].load() : 0.0;
}

void Video::setPerspectiveX (int corner, double x)
{
    // A corner outside 0 to 3 is ignored here and reads as 0.0 in the getters, so 0.0 alone does
    // not prove that the corner exists.
    if (corner < 0 || corner >= 4 || !std::isfinite (x))
        return;
    perspectiveX[(size_t)corner].store (x);
    postToCore (video::ControlMessage (-1, video::messageFor (video::MessageId::SetPerspectiveX, corner), x));
    postNormal (Ids::masterPerspectiveX0 + 2 * (uint32_t)corner, x);
}

void Video::setPerspectiveY (int corner, double y)
{
    if (corner < 0 || corner >= 4 || !std::isfinite (y))
        return;
    perspectiveY[(size_t)corner].store (y);
    postToCore (video::ControlMessage (-1, video::messageFor (video::MessageId::SetPerspectiveY, corner), y));
    postNormal (Ids::masterPerspectiveX0 + 1 + 2 * (uint32_t)corner, y);
}

//==================================================================================================
// The master video effect.

void Video::setVideoFxIndex (int position)
{
    auto* list = effectList.load();
    if (list == nullptr)
        return;
    const int count = list->getNumItems();
    if (count <= 0)
        return;
    position = wrapIntoList (position, count);
    // exchange stores the position and yields the previous one in a single step. With 4 effects, 5
    // and 1 are the same choice, so asking for 5 while 1 is set ends here.
    if (effectIndex.exchange (position) == position)
        return;
    // Without a core the position stays stored, but neither the message nor the control's new
    // value goes out.
    if (core == nullptr)
        return;
    postToCore (video::ControlMessage (0, video::MessageId::SelectFx, position - 1));
    post (Ids::videoFxIndex, control::ControlValue (control::ControlValue::integerTag, position));
}

void Video::setVideoFxOn (bool on)
{
    // While locked, the requested value does not matter: an effect that is off is switched on,
    // even by a request for off, and one that is on stays untouched.
    if (effectLocked.load())
    {
        if (effectOn.load())
            return;
        on = true;
    }
    else if (on == effectOn.load())
    {
        return;
    }
    effectOn.store (on);
    postToCore (video::ControlMessage (0, video::MessageId::SetFxEnabled, on));
    postLogic (Ids::videoFxOnOff, on);
}

void Video::setVideoFxLock (bool locked)
{
    if (locked == effectLocked.load())
        return;
    // The lock changes before the switch because setVideoFxOn reads it: on unlocking, a lock still
    // set would ignore the request for off or turn it into on. Locking thus switches the effect
    // on, and unlocking switches it off.
    effectLocked.store (locked);
    setVideoFxOn (locked);
    postLogic (Ids::videoFxOnLock, locked);
}

void Video::setVideoFxParamX (double x)
{
    // NaN has to be turned away by its own test, since a comparison with it is false and would let
    // it through as a change.
    if (!std::isfinite (x) || std::abs (x - effectX.load()) <= kFxParamEpsilon)
        return;
    effectX.store (x);
    postToCore (video::ControlMessage (0, video::MessageId::SetFxValue1, x));
    postNormal (Ids::videoFxParamX, x);
}

void Video::setVideoFxParamY (double y)
{
    if (!std::isfinite (y) || std::abs (y - effectY.load()) <= kFxParamEpsilon)
        return;
    effectY.store (y);
    postToCore (video::ControlMessage (0, video::MessageId::SetFxValue2, y));
    postNormal (Ids::videoFxParamY, y);
}

//==================================================================================================
// Text outputs and the recording's audio format.

juce::String Video::getRecordWarningMessage() const
{
    // The text is copied under the lock, so a setStringOutput running at the same time cannot
    // change the entry while it is read. A message not set yet reads as empty.
    const std::lock_guard<std::mutex> hold (textMutex);
    const auto found = textOutputs.find ((juce::uint16)Ids::recordWarningMessage);
    return found != textOutputs.end() ? found->second : juce::String();
}

void Video::setStringOutput (juce::uint16 id, const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> hold (textMutex);
        auto& stored = textOutputs[id];
        // A repeated text is dropped, but an empty one is posted each time: a new entry starts out
        // empty and could not be told from one already sent.
        if (stored.isNotEmpty() && stored == text)
            return;
        stored = text;
    }
    // Posted after the lock is released: a receiver that read the message back at once would
    // otherwise wait on a mutex its own thread holds.
    post (id, control::ControlValue (control::ControlValue::stringTag, text));
}

void Video::forceRecordAudioFormat (bool userMayChoose, const juce::String& formatName)
{
    // The forced format is written before the flag that withdraws the choice, so it is in place
    // when the flag changes. Giving the choice back leaves the last forced format stored, and an
    // empty name changes the flag alone. "FLAC" is stored as 3.
    if (!userMayChoose && formatName.isNotEmpty())
        storeSetting (VideoSettings::kRecAudioFormatIsForcedTo,
                      settings::PropertyValue (formatCode (formatName)));
    storeSetting (VideoSettings::kRecAudioFormatIsEnabledToUser, settings::PropertyValue (userMayChoose));
}

//==================================================================================================
// Settings.

void Video::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (manager == nullptr)
        return;
    const auto value = manager->getValueCopy (id);

    switch (id)
    {
    case VideoSettings::kVideoOutputRatioMode:
        setCoreOption ("RatioMode", juce::String (value.isDefined() ? value.getInt() : 1));
        break;
    case VideoSettings::kRecordVideoOutput:
    {
        // Without a core not even videoRecordingMode is updated, so the next change is still
        // compared with the mode last passed on.
        if (core == nullptr)
            break;
        const int setting = value.getInt();
        // The setting counts from 1 and the mode from 0, with -1 for anything outside 1 to 5: 3
        // becomes 2, while 0 and 6 become -1.
        const int mode = setting >= 1 && setting <= 5 ? setting - 1 : -1;
        // Both tests need the previous mode, so videoRecordingMode is updated after them. Leaving
        // -1 fixes the audio format to the core's, unless the choice is already withdrawn;
        // returning to -1 gives the choice back. A change from 2 to 4 does neither.
        if (mode == -1 && videoRecordingMode != -1)
            forceRecordAudioFormat (true, {});
        if (mode != -1 && videoRecordingMode == -1 &&
            manager->getValueCopy (VideoSettings::kRecAudioFormatIsEnabledToUser).getBool())
            forceRecordAudioFormat (false, video::Core::getRecordAudioFormat());
        videoRecordingMode = mode;
        setCoreOption ("VideoRecordingMode", juce::String (mode));
        break;
    }
    case VideoSettings::kGeneratorResolution:
    {
        if (core == nullptr)
            break;
        const int resolution = value.getInt();
        // Resolutions outside 0 to 6 fall back to 3, so 7 and -1 both give 3.
        generatorResolution = resolution >= 0 && resolution <= 6 ? resolution : 3;
        setCoreOption ("VideoGeneratorResolutionMode", juce::String (generatorResolution));
        break;
    }
    case VideoSettings::kVideoOutputIsFullscreen:
        connectExternalDisplay.store (value.getBool());
        storeSetting (id, settings::PropertyValue (connectExternalDisplay.load()));
        updateExternalDisplay();
        break;
    case VideoSettings::kScreenSharingOutput:
        if (screenSharingFeature)
            setScreenSharing (value.getBool());
        break;
    case VideoSettings::kVideoPerspective:
        applyPerspectiveSetting (value.getString());
        break;
    case VideoSettings::kVideoOutputHue:
        setMasterHue (value.getDouble());
        break;
    case VideoSettings::kVideoOutputContrast:
        setMasterContrast (value.getDouble());
        break;
    case VideoSettings::kVideoOutputBrightness:
        setMasterBrightness (value.getDouble());
        break;
    case VideoSettings::kVideoOutputSaturation:
        setMasterSaturation (value.getDouble());
        break;
    default:
        break;
    }
}

void Video::applyPerspectiveSetting (const juce::String& setting)
{
    // The text holds four "x,y" pairs parted by semicolons, corner 0 first: "0,0;1,0;1,1;0,1" puts
    // corner 1 at x 1, y 0.
    const auto text = setting.isEmpty() ? juce::String (VideoSettings::kDefaultPerspective) : setting;
    juce::StringArray corners;
    corners.addTokens (text, ";", "\"");
    // Any other number of pieces leaves all corners as they are. A trailing semicolon counts too,
    // as it adds an empty fifth piece.
    if (corners.size() != 4)
        return;
    for (int corner = 0; corner < 4; ++corner)
    {
        juce::StringArray pair;
        pair.addTokens (corners[corner], ",", "\"");
        // A malformed pair skips its own corner; the others are still set.
        if (pair.size() != 2)
            continue;
        setPerspectiveX (corner, (double)pair[0].getFloatValue());
        setPerspectiveY (corner, (double)pair[1].getFloatValue());
    }
}

void Video::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                const maquillage::DataSourceBase* newSource)
{
    // The lists are held as non-const pointers, hence the cast; the sources are not touched here,
    // just compared and stored by address.
    auto* replacement = const_cast<maquillage::DataSourceBase*> (newSource);
    for (auto* list : {&effectList, &transitionList})
        if (list->load() == oldSource)
            list->store (replacement);
}

void Video::dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source)
{
    // With the pointer cleared, setVideoFxIndex finds null and returns instead of using a deleted
    // list.
    for (auto* list : {&effectList, &transitionList})
        if (list->load() == source)
            list->store (nullptr);
}

//==================================================================================================
// The plug-in host's parameters of the video effect.

void Video::setHostParameters (const HostParameters* parameters)
{
    // The host's values are where the effect starts (what the host saved, or its defaults): taken before
    // the links are bound with the effect's values, so that no block hands the effect's own start to the
    // host.
    if (parameters != nullptr)
    {
        const auto& [on, x, y] = *parameters;
        // NaN has to be caught here, since NaN > 0.5 is false and would switch the effect off; the
        // X and Y setters test their own values. Exactly 0.5 counts as off, and with the effect
        // locked a host's off still ends as on.
        if (on != nullptr && std::isfinite (on->getValue()))
            setVideoFxOn (on->getValue() > 0.5f);
        if (x != nullptr)
            setVideoFxParamX ((double)x->getValue());
        if (y != nullptr)
            setVideoFxParamY ((double)y->getValue());
    }
    // Read back from the fields rather than the parameters, because a setter may have refused or
    // changed the host's value. The order on, x, y must match HostParameters, as the loop pairs
    // them by index.
    const float effectValues[] = {effectOn.load() ? 1.0f : 0.0f, (float)effectX.load(),
                                  (float)effectY.load()};
    for (size_t i = 0; i < hostLinks.size(); ++i)
        hostLinks[i].bind (parameters != nullptr ? (*parameters)[i] : nullptr, effectValues[i]);
    // Published last, so that a syncHostParameters that loads this pointer also sees the links
    // bound above. Null makes that method return at once.
    hostParameters.store (parameters);
}

void Video::syncHostParameters()
{
    const auto* parameters = hostParameters.load (std::memory_order_acquire);
    if (parameters == nullptr)
        return;

    // What the host changed waits for the message thread; what the controls changed goes to the host from
    // there, but not while a change of the host's is still on its way (it would be undone). A value the
    // host gives that is not a number is answered with the effect's.
    bool raise = false;
    const auto exchange = [&] (size_t link, int bit, float effectValue, auto&& request)
    {
        float value = 0.0f;
        if (hostLinks[link].takeHostMove (value) && std::isfinite (value))
        {
            // The value goes in before its bit: deliverHostChanges takes the bits first and reads
            // the values after, so a bit it sees has its value stored.
            request (value);
            hostRequests.fetch_or (bit);
            raise = true;
        }
        else if ((hostRequests.load() & bit) == 0)
            raise |= hostLinks[link].queueEngineValue (effectValue);
    };
    // The bits 1, 2 and 4 must match the tests in deliverHostChanges. Several can wait at once: 5
    // means on and y.
    exchange (0, 1, effectOn.load() ? 1.0f : 0.0f,
              [this] (float value) { hostOnRequest.store (value > 0.5f); });
    exchange (1, 2, (float)effectX.load(), [this] (float value) { hostXRequest.store (value); });
    exchange (2, 4, (float)effectY.load(), [this] (float value) { hostYRequest.store (value); });
    if (raise)
        hostChanges->raise();
}

void Video::deliverHostChanges()
{
    // Taking and clearing the bits in one step keeps a request that arrives during delivery: its
    // bit is set again and waits for the next round. Quick host moves merge, as the latest stored
    // value is the one read.
    const int requests = hostRequests.exchange (0);
    if ((requests & 1) != 0)
        setVideoFxOn (hostOnRequest.load());
    if ((requests & 2) != 0)
        setVideoFxParamX ((double)hostXRequest.load());
    if ((requests & 4) != 0)
        setVideoFxParamY ((double)hostYRequest.load());
    // Runs even when no request is waiting, because syncHostParameters also raises the signal for
    // queued effect values alone.
    for (auto& link : hostLinks)
        link.deliverToHost();
}

} // namespace torvane_engine_video

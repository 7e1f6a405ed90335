#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** Every control of a pad, by the id it has under the pad's address; the names are the control names
    without their first capital. The numbers never change: mappings and skins store them. 1 to 114 are
    every pad's; above them the focused pad and the preview pad each add their own. */
enum class PadControlId : juce::uint16
{
    mediaPath = 1,
    mediaId = 2,
    audioSubstituteMediaPath = 3,
    audioSubstituteMediaName = 4,
    mediaName = 5,
    mediaBeatsCount = 6,
    mediaBpm = 7,
    mediaTypeId = 8,
    mediaKey = 9,
    mediaInstrumentId = 10,
    mediaInstrument = 11,
    mediaVideoCategoryId = 12,
    mediaVideoCategory = 13,
    mediaSampleTypeId = 14,
    mediaDuration = 15,
    mediaLoading = 16,
    mediaVideoResolution = 17,
    revealMediaPath = 18,
    revealAudioSubstituteMediaPath = 19,
    isMediaEditable = 20,
    editMedia = 21,
    hasAudioSubstitute = 22,
    reloadMedia = 23,
    unload = 24,
    unloadWithoutRemovingFromPack = 25,
    unloadAudioSubstitute = 26,
    state = 27,
    directPlayState = 28,
    padState = 29,
    padColorState = 30,
    select = 31,
    play = 33,
    playAndVolume = 34,
    volume = 35,
    muteAudio = 36,
    pressed = 37,
    normalPlay = 38,
    playPause = 39,
    playModeId = 40,
    mediaProgress = 41,
    beatProgress = 42,
    playPosition = 43,
    colorId = 44,
    artworkPath = 45,
    resetArtwork = 46,
    artworkThumbPath = 47,
    playingTrackId = 48,
    playingPackTrackId = 49,
    tempoFollow = 50,
    speedFactor = 51,
    speedFactorValue = 52,
    timeStretch = 53,
    quantizeValue = 54,
    quantizeValueString = 55,
    quantizePending = 56,
    startPosition = 57,
    endPosition = 58,
    attackControl = 59,
    decayControl = 60,
    sustainControl = 61,
    releaseControl = 62,
    resetAdsr = 63,
    gain = 64,
    gainStringValue = 65,
    reverse = 66,
    panning = 67,
    repeatFrequency = 68,
    repeatFrequencyString = 69,
    transpose = 70,
    playDenied = 71,
    focusChangeDenied = 72,
    record = 73,
    recordDrumPads = 74,
    recordWait = 75,
    overdub = 76,
    recordLength = 77,
    recordLengthString = 78,
    recordProgress = 79,
    recordBeatCountDown = 80,
    sendToDrumPad = 81,
    replaySequenceQuantizeValue = 82,
    dropBpm = 83,
    calcBpm = 84,
    toggleBpm = 85,
    doubleBpm = 86,
    doubleBpmEnabled = 87,
    halveBpm = 88,
    halveBpmEnabled = 89,
    mixerChannel = 90,
    channelRoute = 91,
    videoHue = 92,
    videoContrast = 93,
    videoBrightness = 94,
    videoSaturation = 95,
    videoKeyOnOff = 96,
    videoKeyColor = 97,
    videoKeyColorR = 98,
    videoKeyColorG = 99,
    videoKeyColorB = 100,
    videoKeyParam1 = 101,
    videoKeyParam2 = 102,
    videoScale = 103,
    videoXPosition = 104,
    videoYPosition = 105,
    declareIsfControls = 106,
    videoIsfFloatControl1 = 107,
    videoIsfBoolControl1 = 108,
    videoIsfFloatControl2 = 109,
    videoIsfBoolControl2 = 110,
    videoIsfFloatControl3 = 111,
    videoIsfBoolControl3 = 112,
    videoIsfFloatControl4 = 113,
    videoIsfBoolControl4 = 114,

    // The focused pad's own.
    focus = 115,
    focusRow = 116,
    focusColumn = 117,
    selectAdsr = 118,
    activeAdsrProperty = 119,
    editLoopBpmMode = 120,

    // The preview pad's own.
    freePlayPause = 115
};

/** The last id every pad has. */
constexpr PadControlId kLastPadControlId = PadControlId::videoIsfBoolControl4;

/** The id's number. Any thread. */
constexpr juce::uint16 toNumber (PadControlId id) noexcept
{
    return static_cast<juce::uint16> (id);
}

/** The id offset places after first, for the runs of like controls (envelope, picture, shader inputs).
    Any thread. */
constexpr PadControlId padControlAt (PadControlId first, int offset) noexcept
{
    return static_cast<PadControlId> (toNumber (first) + offset);
}

} // namespace torvane_engine

#pragma once

namespace video
{

/** The engine's audio level, spectrum and waveform for audio-reactive pictures. */
class SyncAudio
{
public:
    /** Nothing to free here. */
    virtual ~SyncAudio() = default;

    /** A level on the meter display scale 0 to 0.85 (0 is the master). Render thread. */
    virtual double getAudioLevel (int index) = 0;

    /** Fills out with the spectrum and answers its length (-1 is the master). Render thread. */
    virtual int getAudioSpectrum (int index, float* out, int count, float smoothing) = 0;

    /** Fills out with the latest samples and answers how many were copied. Render thread. */
    virtual int getAudioWaveform (int index, float* out, int count) = 0;

    /** Switches the spectrum analysis. Render thread. */
    virtual void setAudioSpectrumEnabled (int index, bool on) = 0;

    /** Switches the waveform capture. Render thread. */
    virtual void setAudioWaveformEnabled (int index, bool on) = 0;
};

} // namespace video

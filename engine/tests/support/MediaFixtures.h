/*
 * Makes small audio and video files with sox and ffmpeg, measures files with ffprobe and serves a
 * folder over local HTTP. The media set is built on the first MediaFiles::get(), the WAV first
 * because most of the other files are encoded from it. Failures do not throw here: tests ask
 * isComplete() or isRunning() before relying on the files or the server, and a failed probe shows
 * as zeros.
 */
#pragma once

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace media_fixtures
{

/** Runs a command to its end, its standard error joined to its output; true when it exited with 0. */
inline bool runCommand (const juce::StringArray& command, juce::String* output = nullptr)
{
    auto run = testing_support::runToolForOutput (command, {.withErrors = true});

    // Filled in on failure too, so a test can show what the tool complained about.
    if (output != nullptr)
        *output = run.output;

    return run.succeeded();
}

/** What ffprobe says of a file's first audio stream. */
struct ProbedAudio
{
    double sampleRate = 0.0;
    juce::int64 frames = 0; // from the stream's duration in its time base
};

inline ProbedAudio probeAudio (const juce::File& file)
{
    juce::String text;
    // Asks for the duration of both the stream and the container, printed as plain key=value lines
    // without section headers.
    runCommand ({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                 "stream=sample_rate,duration:format=duration", "-of", "default=noprint_wrappers=1",
                 file.getFullPathName()},
                &text);

    ProbedAudio probed;
    double seconds = 0.0;

    // Other lines, such as error text, are skipped. With sample_rate=44100, duration=N/A and
    // duration=5.000000, the N/A reads as 0, the container's 5 seconds are taken and the result is
    // 220500 frames.
    for (auto line : juce::StringArray::fromLines (text))
    {
        if (line.startsWith ("sample_rate="))
            probed.sampleRate = line.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
        else if (line.startsWith ("duration=") && seconds <= 0.0) // the stream's, else the container's
            seconds = line.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
    }

    // Rounded because the printed duration has only six decimals: two frames at 44100 Hz print as
    // 0.000045, which gives 1.98 and would be cut to 1.
    probed.frames = static_cast<juce::int64> (std::llround (seconds * probed.sampleRate));
    return probed;
}

/** Media files made once per test run by sox and ffmpeg: five seconds of a rising tone, stereo. */
class MediaFiles
{
public:
    static MediaFiles& get()
    {
        // Built by the first caller, who waits for all the encoding; later calls share the same
        // files.
        static MediaFiles files;
        return files;
    }

    juce::File wav() const { return folder.file ("tone.wav"); }
    juce::File flac() const { return folder.file ("tone.flac"); }
    juce::File ogg() const { return folder.file ("tone.ogg"); }
    juce::File mp3() const { return folder.file ("tone.mp3"); }
    juce::File m4a() const { return folder.file ("tone.m4a"); }
    juce::File mp4() const { return folder.file ("clip.mp4"); }
    juce::File webm() const { return folder.file ("clip.webm"); }
    // Has no audio stream, so probeAudio() finds no sample rate and gives 0 frames.
    juce::File silentVideo() const { return folder.file ("mute.mp4"); }
    const juce::File& getFolder() const { return folder.getFolder(); }

    bool isComplete() const { return made; }

private:
    MediaFiles()
    {
        const auto wavPath = wav().getFullPathName();
        // Each channel has its own sweep, 200 to 2000 Hz on the left and 300 to 3000 Hz on the
        // right, so the two can be told apart. Five seconds make 220500 frames.
        made = runCommand ({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wavPath, "synth", "5", "sine",
                            "200-2000", "sine", "300-3000"});

        auto ffmpeg = [this, &wavPath] (juce::StringArray arguments)
        {
            juce::StringArray command{"ffmpeg", "-v", "error", "-y"};
            command.addArray (arguments);
            // After the first failure the && skips all remaining commands, and made stays false.
            made = made && runCommand (command);
            juce::ignoreUnused (wavPath);
        };

        ffmpeg ({"-i", wavPath, "-c:a", "flac", flac().getFullPathName()});
        ffmpeg ({"-i", wavPath, "-c:a", "libvorbis", ogg().getFullPathName()});
        ffmpeg ({"-i", wavPath, "-c:a", "libmp3lame", "-b:a", "128k", mp3().getFullPathName()});
        ffmpeg ({"-i", wavPath, "-c:a", "aac", "-b:a", "128k", m4a().getFullPathName()});
        // The picture is generated by ffmpeg itself; -shortest ends the clip with the shorter of
        // picture and tone.
        ffmpeg ({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=5", "-i", wavPath, "-c:v", "mpeg4",
                 "-c:a", "aac", "-shortest", mp4().getFullPathName()});
        ffmpeg ({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=5", "-i", wavPath, "-c:v",
                 "libvpx", "-c:a", "libvorbis", "-shortest", webm().getFullPathName()});
        ffmpeg ({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=2", "-c:v", "mpeg4",
                 silentVideo().getFullPathName()});
    }

    testing_support::TempDirectory folder;
    bool made = false;
};

/** A loopback HTTP server (python3's http.server) on an ephemeral 127.0.0.1 port, serving a folder; ended
    with the object. */
class LoopbackFileServer
{
public:
    explicit LoopbackFileServer (const juce::File& root)
    {
        int freePort = 0;
        {
            // Listening on port 0 lets the system choose a free port. The inner scope closes the
            // probe before python3 has to bind the same port.
            juce::StreamingSocket probe;
            if (!probe.createListener (0, "127.0.0.1"))
                return;
            freePort = probe.getBoundPort();
        }

        if (!server.start ({"python3", "-m", "http.server", juce::String (freePort), "--bind", "127.0.0.1",
                            "--directory", root.getFullPathName()}))
            return;

        // A started process is not yet listening, so connections are tried, each for up to 200 ms,
        // until one succeeds or the wait gives up.
        const bool up = testing_support::waitUntilWithoutMessageLoop (
            [freePort]
            {
                juce::StreamingSocket client;
                return client.connect ("127.0.0.1", freePort, 200);
            });

        // Set only after a successful connection; on every earlier way out port stays 0 and
        // isRunning() is false.
        if (up)
            port = freePort;
    }

    juce::String url (const juce::String& name) const
    {
        // The name goes in unchanged, so characters special to URLs must already be escaped. Only
        // useful while isRunning(), as the port is 0 otherwise.
        return "http://127.0.0.1:" + juce::String (port) + "/" + name;
    }

    bool isRunning() const { return port > 0; }

private:
    testing_support::StartedTool server;
    int port = 0;
};

} // namespace media_fixtures

#pragma once

#include "plugin/HostParameters.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class SelkirtPluginDemoProgram;
class TorvaneShellProcessor;

namespace torvane_engine
{
class SessionAudioProcessor;
} // namespace torvane_engine

/** The real processor behind the shell: owns this process's program, when it got it, and joins the host's
    audio, MIDI, play head and parameters to the engine. Without a program (another instance holds it) it
    is silent and its editor shows the single-instance notice. The host never sees it: the shell forwards to
    it. Message thread, except processBlock. */
class TorvaneAudioProcessor : public PluginProcessor
{
public:
    /** The editor's size. */
    static constexpr int kEditorWidth = 1024, kEditorHeight = 768;

    /** Starts the program, when given one: its start-up inside the host, the program editor (the Session
        and the whole engine), and the Session's processor bound to the shell's host parameters. The
        shell (may be null) is the source of the play head and the parameters. Message thread. */
    TorvaneAudioProcessor (std::unique_ptr<SelkirtPluginDemoProgram> program, TorvaneShellProcessor* shell);

    /** Deletes the content, then stops the update check, shuts the program down and deletes it. Message
        thread. */
    ~TorvaneAudioProcessor() override;

    /** A processor with a new program when this process holds none, else one without. Message thread. */
    static std::unique_ptr<TorvaneAudioProcessor> createWithProgramIfFree (TorvaneShellProcessor& shell);

    /** The program, or null. */
    SelkirtPluginDemoProgram* getProgram() const noexcept { return program.get(); }
    /** The engine's top processor, or null. Any thread. */
    torvane_engine::SessionAudioProcessor* getSessionAudioProcessor() const noexcept
    {
        return sessionProcessor;
    }
    /** What every editor shows, once the first editor was made; null before. */
    juce::Component* getContentComponent() const noexcept { return content.get(); }
    /** The editor made last while the host keeps it, else null. */
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.getComponent(); }
    /** The last prepare's values, whether prepared now, and whether the controllers were set up. */
    double getPreparedSampleRate() const noexcept { return preparedSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }
    bool areControllersSetUp() const noexcept { return controllersSetUp; }

    // juce::AudioProcessor: the answers are the shell's ----------------------------------------------------

    /** The first prepare with a program sets the controllers up (on the message thread); a prepare while
        prepared releases first; then the engine is prepared with the values. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Clears prepared and releases the engine. */
    void releaseResources() override;
    /** The host's position to the engine, then the engine's block; silent without an engine. Audio
        thread: no lock or allocation of its own. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** A new editor on the content, made once: the program's, or the single-instance notice. */
    juce::AudioProcessorEditor* createEditor() override;

private:
    std::vector<ColumnHostParameters> columnParameters;
    VideoHostParameters videoParameters;
    juce::AudioParameterFloat* masterVolume = nullptr;
    torvane_engine::SessionAudioProcessor* sessionProcessor = nullptr;
    juce::Component::SafePointer<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<SelkirtPluginDemoProgram> program;
    std::atomic<bool> prepared{false};
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    bool controllersSetUp = false;
    TorvaneShellProcessor* shell = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvaneAudioProcessor)
};

/** The host's window onto the processor's content: 1024 x 768, black behind, the content over the whole
    area. Built on the processor the host sees (the shell, when there is one), so that the host's editor
    bookkeeping follows it. Message thread. */
class TorvaneAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    /** Shows the content (not owned) as a visible child. */
    TorvaneAudioProcessorEditor (TorvaneAudioProcessor& shownProcessor, juce::AudioProcessor& hostFacing,
                                 juce::Component& content);
    /** Removes the content without deleting it. */
    ~TorvaneAudioProcessorEditor() override;

    /** The real processor it shows. */
    TorvaneAudioProcessor& getRealProcessor() const noexcept { return realProcessor; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    TorvaneAudioProcessor& realProcessor;
    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (TorvaneAudioProcessorEditor)
};

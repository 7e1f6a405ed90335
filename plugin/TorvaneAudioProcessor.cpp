/*
 * Starts the program inside the host and passes host calls on to the engine's Session processor.
 * Construction runs start-up, then the program's editor, then the Session processor, then the
 * parameter binding, and the destructor undoes this with the content going first. A step that ends
 * early leaves sessionProcessor null, and processBlock takes that as its sign to play silence. The
 * editor is a thin frame around one content component that the processor keeps between openings.
 */
#include "plugin/TorvaneAudioProcessor.h"

#include "plugin/SelkirtPluginDemoProgram.h"
#include "plugin/TorvaneShellProcessor.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/session/Session.h"
#include "application/ComponentHolder.h"
#include "program/UpdateNotifier.h"

#include "foundation/vice/MessageThreadCall.h"

TorvaneAudioProcessor::TorvaneAudioProcessor (std::unique_ptr<SelkirtPluginDemoProgram> ownProgram,
                                              TorvaneShellProcessor* owner)
    : program (std::move (ownProgram)), shell (owner)
{
    if (program == nullptr)
        return;

    if (setUpPluginProgram (*program) != 0)
        return;
    program->createEditor (nullptr, nullptr);
    // Nothing goes on the desktop before the host asks for the editor: the missing files wait for it.
    if (auto* session = torvane_engine::Session::getInstance())
        session->holdMissingFiles (true);
    sessionProcessor = program->takeSessionProcessor();
    if (sessionProcessor == nullptr || shell == nullptr)
        return;

    shell->getHostParameters (masterVolume, columnParameters, videoParameters);
    std::vector<juce::AudioProcessorParameter*> columnHandles;
    // The handles go into one flat list, five per column in this order: with 8 columns it holds
    // 40, and the second column's filter sits at index 9.
    for (const auto& column : columnParameters)
        for (auto* handle : {column.volume, column.eqHi, column.eqMid, column.eqLow, column.filter})
            columnHandles.push_back (handle);
    juce::AudioProcessorParameter* const video[] = {videoParameters.videoFxOnOff, videoParameters.videoFxX,
                                                    videoParameters.videoFxY};
    sessionProcessor->bindHostParameters (masterVolume, columnHandles, video);
}

TorvaneAudioProcessor::~TorvaneAudioProcessor()
{
    // The content may be the program's own editor, so it goes while the program still exists; by
    // member order alone the program would be destroyed first.
    content.reset();
    if (program == nullptr)
        return;

    if (sessionProcessor != nullptr && isPrepared())
        sessionProcessor->releaseResources();
    // A borrowed pointer, dropped before the shutdown so that nothing here can reach the engine
    // afterwards.
    sessionProcessor = nullptr;
    program->stopUpdateCheck();
    program->shutdownProgram();
    program.reset();
}

std::unique_ptr<TorvaneAudioProcessor>
TorvaneAudioProcessor::createWithProgramIfFree (TorvaneShellProcessor& shell)
{
    std::unique_ptr<SelkirtPluginDemoProgram> program;
    // The flag is tested here and set in the program's constructor, two separate steps that hold
    // together because both run on the message thread.
    if (!pluginProgramExists)
        program = std::make_unique<SelkirtPluginDemoProgram>();
    return std::make_unique<TorvaneAudioProcessor> (std::move (program), &shell);
}

void TorvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (program != nullptr && !controllersSetUp)
    {
        // Set before the call, so later prepares skip the set-up.
        controllersSetUp = true;
        auto setUp = [this] { program->setUpControllers(); };
        vice::runOnMessageThread (setUp);
    }
    // A host may prepare twice in a row, say 44100 Hz and then 48000 Hz: the engine is released
    // between the two.
    if (isPrepared())
        releaseResources();

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
    if (sessionProcessor != nullptr)
        sessionProcessor->prepareToPlay (sampleRate, maximumBlockSize);
    // Stored last with release order: a thread that reads true through isPrepared also sees the
    // rate and block size above.
    prepared.store (true, std::memory_order_release);
}

void TorvaneAudioProcessor::releaseResources()
{
    prepared.store (false, std::memory_order_release);
    if (sessionProcessor != nullptr)
        sessionProcessor->releaseResources();
}

void TorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (shell != nullptr)
        if (auto* head = shell->getPlayHead())
            position = head->getPosition();

    if (sessionProcessor == nullptr)
    {
        silenceBlock (buffer, midi);
        return;
    }
    // Without a play head, or when it gives no position, the engine's block runs with no new
    // position set.
    if (position.hasValue())
        sessionProcessor->setHostPosition (*position);
    sessionProcessor->processBlock (buffer, midi);
}

juce::AudioProcessorEditor* TorvaneAudioProcessor::createEditor()
{
    if (content == nullptr)
    {
        if (program != nullptr)
            content.reset (program->createPluginEditor());
        else
        {
            auto notice = std::make_unique<juce::AlertWindow> (
                "One instance only", "Only one instance can be created in this host.",
                juce::MessageBoxIconType::WarningIcon);
            notice->setVisible (true);
            content = std::move (notice);
        }
    }

    // The Session is process-wide, so an instance without a program leaves it alone: it may belong
    // to another instance.
    if (auto* session = program != nullptr ? torvane_engine::Session::getInstance() : nullptr)
        session->holdMissingFiles (false);

    juce::AudioProcessor& hostFacing = shell != nullptr ? static_cast<juce::AudioProcessor&> (*shell) : *this;
    auto* made = new TorvaneAudioProcessorEditor (*this, hostFacing, *content);
    // A SafePointer, which turns null by itself when the host deletes the editor.
    editor = made;
    return made;
}

//==================================================================================================
TorvaneAudioProcessorEditor::TorvaneAudioProcessorEditor (TorvaneAudioProcessor& shownProcessor,
                                                          juce::AudioProcessor& hostFacing,
                                                          juce::Component& shownContent)
    : AudioProcessorEditor (hostFacing), realProcessor (shownProcessor), content (shownContent)
{
    setOpaque (true);
    addAndMakeVisible (content);
    // Calls resized at once, which lays the content out at full size.
    setSize (TorvaneAudioProcessor::kEditorWidth, TorvaneAudioProcessor::kEditorHeight);
}

TorvaneAudioProcessorEditor::~TorvaneAudioProcessorEditor()
{
    // The processor owns the content and shows it again in the next editor.
    removeChildComponent (&content);
}

void TorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The editor is declared opaque, so it has to fill its whole area.
    g.fillAll (juce::Colours::black);
}

void TorvaneAudioProcessorEditor::resized()
{
    content.setBounds (getLocalBounds());
}

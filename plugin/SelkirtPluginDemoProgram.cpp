#include "plugin/SelkirtPluginDemoProgram.h"

#include "plugin/HostMidiDocument.h"

#include "program/windows/ProgramEditor.h"

#include "audio/CachedMemoryPool.h"
#include "control/ControlCenter.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/session/Osc.h"
#include "engine/session/Session.h"
#include "engine/session/VstMidi.h"
#include "mapping/controllers/ControllerFactory.h"
#include "midi/MidiControllerList.h"
#include "midi/io/MidiInputs.h"
#include "program/UpdateNotifier.h"
#include "program/video/VideoOutputSharingInterface.h"
#include "settings/ProgramVersion.h"
#include "settings/SettingsFile.h"
#include "skin/tree/GuiActionManager.h"
#include "video/engine/VideoFactory.h"

#include "foundation/sys/AtomicImpl.h"
#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/RefreshManager.h"
#include "foundation/vice/SlowBlinker.h"

#ifndef SELKIRT_TRACKING_ID
#define SELKIRT_TRACKING_ID ""
#endif

std::atomic<bool> pluginProgramExists{false};

namespace
{
/** Shows one component over its whole area: the skin's body (the layout manager's, so only removed, never
    deleted, here) or the notice it owns. */
class ComponentHolder final : public juce::Component
{
public:
    ComponentHolder (juce::Component* shownContent, std::unique_ptr<juce::Component> ownedContent)
        : owned (std::move (ownedContent)), content (owned != nullptr ? owned.get() : shownContent)
    {
        setName ("ComponentHolder");
        if (content != nullptr)
            addAndMakeVisible (content);
    }

    ~ComponentHolder() override
    {
        if (content != nullptr && content->getParentComponent() == this)
            removeChildComponent (content);
    }

    void resized() override
    {
        if (content != nullptr && content->getParentComponent() == this)
            content->setBounds (getLocalBounds());
    }

private:
    std::unique_ptr<juce::Component> owned;
    juce::Component* content = nullptr;
};

std::unique_ptr<juce::Component> makeNotice (const juce::String& title, const juce::String& message)
{
    auto notice = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::WarningIcon);
    notice->setVisible (true);
    return notice;
}
} // namespace

SelkirtPluginDemoProgram::SelkirtPluginDemoProgram()
    : SelkirtProgram (ProgramVersion (1, 4, 10, "Release"), "com.halvorn.selkirt", SELKIRT_TRACKING_ID, false)
{
    pluginProgramExists = true;

    // The process-wide objects the engine reaches through its own pointers: made with the first program, not
    // when the host loads the plug-in, which must start nothing.
    torvane_engine::TorvaneMiniFxFactoryCreator::instance();
    video::VideoOutputSharingInterface::getCurrent();
    torvane_engine_video::VideoFactory::install();
}

SelkirtPluginDemoProgram::~SelkirtPluginDemoProgram()
{
    vice::SlowBlinker::deleteInstance();
    vice::FastBlinker::deleteInstance();
    delete vice::RefreshManager::getInstanceWithoutCreating();
    // The layout manager deletes its action manager with it; one left behind goes here.
    if (auto* actions = maquillage::GuiActionManager::getInstance())
    {
        maquillage::GuiActionManager::setInstance (nullptr);
        delete actions;
    }
    menuBar.reset();
    saveSettings();
    pluginProgramExists = false;
}

void SelkirtPluginDemoProgram::keepHostedStart (HostedStart started)
{
    updateNotifier = std::move (started.updateNotifier);
    menuBar = std::move (started.menuBar);
}

void SelkirtPluginDemoProgram::stopUpdateCheck()
{
    if (updateNotifier != nullptr)
        updateNotifier->stopThread (1000);
    updateNotifier.reset();
}

juce::Component* SelkirtPluginDemoProgram::createEditor (vice::KioskController*, juce::DocumentWindow*)
{
    brio::CachedMemoryPool::getInstance();

    programEditor = std::make_unique<torvane_program::ProgramEditor> (nullptr, createProgramParts());
    if (programEditor->isAnotherInstanceRunning())
        programEditor.reset();
    return nullptr;
}

void SelkirtPluginDemoProgram::setUpControllers()
{
    auto* session = programEditor != nullptr ? programEditor->getSession() : nullptr;
    if (session == nullptr || controllersSetUp)
        return;
    controllersSetUp = true;

    auto& aliases = getAliasRegistry();
    if (auto* centre = getControlCenter())
    {
        centre->setAliasTranslator (&aliases);
        aliases.registerControllable (*centre);
    }

    std::vector<BuiltInControllerDocument> documents;
    getBuiltInControllerDocuments (documents);
    std::vector<midi::MidiControllerList::Record> records;
    for (const auto& document : documents)
        records.push_back ({document.data, document.size, document.flag});
    midi::MidiControllerList::createInstance (records, true);

    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput (torvane_engine::VstMidi::kName);
    inputs.startPolling (false);

    torvane_engine::setOscAliasRegistry (&aliases);
    torvane_engine::Osc::getInstance();

    if (auto* hostMidi = session->getVstMidi())
    {
        hostMidi->open();
        session->getAudioProcessor()->setVstMidi (hostMidi);
    }
}

std::unique_ptr<juce::Component> SelkirtPluginDemoProgram::createPluginEditor()
{
    if (programEditor == nullptr)
        return std::make_unique<ComponentHolder> (
            nullptr, makeNotice (getName() + " already running",
                                 "Another instance of " + getName() + " is already running"));

    if (programEditor->getBodyComponent() == nullptr)
        programEditor->loadSkin (nullptr);
    auto* body = programEditor->getBodyComponent();
    if (body != nullptr)
        body->setVisible (true);
    return std::make_unique<ComponentHolder> (body, nullptr);
}

torvane_engine::SessionAudioProcessor* SelkirtPluginDemoProgram::takeSessionProcessor()
{
    return programEditor != nullptr ? programEditor->takeAudioProcessor() : nullptr;
}

void SelkirtPluginDemoProgram::getBuiltInControllerDocuments (
    std::vector<BuiltInControllerDocument>& documents)
{
    const auto& hostMidi = host_midi_document::getText();
    documents.push_back ({hostMidi.toRawUTF8(), (int)hostMidi.getNumBytesAsUTF8(), false});
    SelkirtProgram::getBuiltInControllerDocuments (documents);
}

void SelkirtPluginDemoProgram::shutdown()
{
    if (programEditor != nullptr)
    {
        programEditor->prepareForShutdown();
        programEditor.reset();
    }
    SelkirtProgram::shutdown();
}

int setUpPluginProgram (SelkirtPluginDemoProgram& program)
{
    vice::SlowBlinker::getInstance();
    vice::FastBlinker::getInstance();
    // The application's run creates the table before its message loop; inside a host nothing else does.
    if (sys::getAtomicImpl() == nullptr)
        sys::createAtomicImpl();
    control::ControllerFactory::getInstance().setUserDataFolder (program.getSettingsFolder());

    auto started = program.startInsideHost();
    const int result = started.result;
    program.keepHostedStart (std::move (started));
    return result;
}

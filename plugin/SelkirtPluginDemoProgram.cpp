#include "plugin/SelkirtPluginDemoProgram.h"

#include "plugin/HostMidiDocument.h"

#include "effects/TorvaneMiniFxFactory.h"
#include "mapping/controllers/ControllerFactory.h"
#include "program/UpdateNotifier.h"
#include "program/video/VideoOutputSharingInterface.h"
#include "settings/ProgramVersion.h"
#include "settings/SettingsFile.h"
#include "skin/tree/GuiActionManager.h"
#include "videobridge/VideoFactory.h"

#include "foundation/sys/AtomicImpl.h"
#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/RefreshManager.h"
#include "foundation/vice/SlowBlinker.h"

#ifndef SELKIRT_TRACKING_ID
#define SELKIRT_TRACKING_ID ""
#endif

std::atomic<bool> pluginProgramExists{false};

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

void SelkirtPluginDemoProgram::getBuiltInControllerDocuments (
    std::vector<BuiltInControllerDocument>& documents)
{
    const auto& hostMidi = host_midi_document::getText();
    documents.push_back ({hostMidi.toRawUTF8(), (int)hostMidi.getNumBytesAsUTF8(), false});
    SelkirtProgram::getBuiltInControllerDocuments (documents);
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

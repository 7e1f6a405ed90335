#pragma once

// The shipped edition and the process start every build of the standalone application shares: the
// application's own main and the test programs that run the application with something of their own.

#include "application/SelkirtProgram.h"

#include "effects/TorvaneMiniFxFactory.h"
#include "foundation/sys/WebViewChild.h"
#include "program/video/VideoOutputSharingInterface.h"
#include "settings/ProductFeatures.h"
#include "settings/ProgramVersion.h"
#include "settings/SettingsFile.h"
#include "videobridge/VideoFactory.h"

#include <dlfcn.h>

#ifndef SELKIRT_TRACKING_ID
#define SELKIRT_TRACKING_ID ""
#endif

namespace selkirt_app
{

/** The edition the application ships: its version, identifiers and plug-in names. Main thread. */
class SelkirtProDemoProgram : public SelkirtProgram
{
public:
    SelkirtProDemoProgram()
        : SelkirtProgram (ProgramVersion (1, 4, 10, "Release"), "com.halvorn.selkirt-pro",
                          SELKIRT_TRACKING_ID)
    {
    }

    juce::String getPluginBundleName() override { return "Selkirt Pro Demo"; }
    juce::String getPluginResourceName() override { return "selkirt-plugin-demo"; }
};

// The process-wide objects the engine reaches through its own pointers, touched here in this order so
// that they exist before main: the mini-effect factory creator, the video output's sharing, the product's
// feature table and the video factory. One program includes this header once.
[[maybe_unused]] inline const bool staticObjectsReady = []
{
    torvane_engine::TorvaneMiniFxFactoryCreator::instance();
    video::VideoOutputSharingInterface::getCurrent();
    getProductFeatures();
    torvane_engine_video::VideoFactory::install();
    return true;
}();

#if defined(__SANITIZE_ADDRESS__)
// Under LeakSanitizer, Mesa's software driver and its GLX client stay loaded until the process ends: the
// display connections unload them as they close, before the leak check, and their leaks would then have
// no module name for tests/lsan.supp to match.
inline void keepGraphicsDriversLoaded()
{
    for (const auto* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0"})
        dlopen (library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}
#else
inline void keepGraphicsDriversLoaded() {}
#endif

/** Runs the application as a process's main does; its result is the process's exit code. A web view's
    WebKit child runs the application again with the child's command line: it goes straight to JUCE,
    before the program's parser and start-up. Main thread. */
template <typename ProgramType> int runApplication (int argc, char* argv[])
{
    keepGraphicsDriversLoaded();

    if (const auto child = sys::runWebViewChildIfAsked (argc, argv))
        return *child;

    ProgramType application;
    return static_cast<program::Program&> (application).run (argc, argv);
}

} // namespace selkirt_app

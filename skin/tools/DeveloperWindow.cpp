/*
 * Keeps one top-level window with a tab for a developer tool, and shows, hides and finally
 * destroys it. Callers go through the static functions, which take the window from a shared slot
 * that makes it on first use; showTool then selects the tool's tab and puts the window on the
 * desktop or takes it off. Closing only hides, so the tabs and the selected one are still there at
 * the next show.
 */
#include "skin/tools/DeveloperWindow.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/DeveloperComponents.h"

namespace maquillage
{

SingletonSlot<DeveloperWindow> DeveloperWindow::slot;

DeveloperWindow* DeveloperWindow::getInstance()
{
    return slot.getOrMake ([] { return new DeveloperWindow(); });
}

void DeveloperWindow::deleteInstance()
{
    delete slot.release();
}

void DeveloperWindow::showToolOfInstance (bool shouldShow, juce::Component* tool)
{
    if (auto* window = getInstance())
        window->showTool (shouldShow, tool);
}

DeveloperWindow::DeveloperWindow() : juce::TopLevelWindow ("DeveloperWindow", true)
{
    setComponentID ("DeveloperWindow");
    setName ("DeveloperWindow");
    tabs.setTabBarDepth (0);

    // The false keeps ownership away from the tabs: the destructor deletes the console through its
    // own deleteInstance.
    if (auto* console = DeveloperConsole::getInstance())
        tabs.addTab ("Console", juce::Colour (0xffd3d3d3), console, false);

    addAndMakeVisible (tabs);
    setOpaque (true);
    setBounds (50, 50, 500, 400);
    setDropShadowEnabled (true);
    setUsingNativeTitleBar (true);
}

DeveloperWindow::~DeveloperWindow()
{
    // The tabs do not own their tools: take them off before the tools go.
    tabs.clearTabs();
    DeveloperConsole::deleteInstance();
    DeveloperComponents::deleteInstance();
    slot.forget (this);
}

void DeveloperWindow::showTool (bool shouldShow, juce::Component* tool)
{
    // When no tab holds the tool, the loop ends without a selection and the current tab stays.
    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        if (tabs.getTabContentComponent (i) == tool)
        {
            tabs.setCurrentTabIndex (i);
            break;
        }
    }

    setVisible (shouldShow);

    if (shouldShow)
        addToDesktop();
    else
        removeFromDesktop();
}

void DeveloperWindow::userTriedToCloseWindow()
{
    setVisible (false);
    removeFromDesktop();
}

void DeveloperWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void DeveloperWindow::resized()
{
    tabs.setBounds (getLocalBounds());
}

} // namespace maquillage

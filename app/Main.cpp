// The standalone application's entry point.

#include "foundation/sys/AtomicImpl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

class MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name)
        : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setResizable (true, true);
        centreWithSize (1024, 640);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class SelkirtApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Selkirt"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { mainWindow = std::make_unique<MainWindow> (getApplicationName()); }
    void shutdown() override { mainWindow.reset(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

juce::JUCEApplicationBase* juce_CreateApplication() { return new SelkirtApplication(); }

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    sys::createAtomicImpl();
    const int result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    sys::deleteAtomicImpl();
    return result;
}

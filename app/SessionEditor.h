#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_engine
{
class Session;
class SessionStorePreviewPad;
} // namespace torvane_engine

namespace selkirt_app
{

/** The main window's content: it joins the engine's parts at start-up (the pack readers and archives,
    the collection's controls, the video object, the store and pack windows), builds the Session on the
    sound card and tears it all down again when the window goes. Message thread. */
class SessionEditor final : public juce::Component
{
public:
    /** Installs the start-up hooks, builds the Session and plays it through the sound card. */
    SessionEditor();

    /** Stops the sound card, deletes the Session, then the hooks, the store and the library. */
    ~SessionEditor() override;

    /** The window's background. */
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<torvane_engine::Session> session;
    std::unique_ptr<torvane_engine::SessionStorePreviewPad> storePreview; // the store rows' preview pad

    JUCE_DECLARE_NON_COPYABLE (SessionEditor)
};

} // namespace selkirt_app

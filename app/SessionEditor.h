#pragma once

#include "program/AliasRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_engine
{
class Session;
class SessionStorePreviewPad;
} // namespace torvane_engine

namespace torvane_program
{
class ContentInstaller;
} // namespace torvane_program

namespace selkirt_app
{

/** The main window's content: it joins the engine's parts at start-up (the pack readers and archives,
    the collection's controls, the video object, the store and pack windows), builds the Session on the
    sound card, shows the built-in skin over it and tears it all down again when the window goes. Message
    thread. */
class SessionEditor final : public juce::Component
{
public:
    /** Installs the start-up hooks, builds the Session and plays it through the sound card. */
    SessionEditor();

    /** Stops the sound card, deletes the Session, then the hooks, the store and the library. */
    ~SessionEditor() override;

    /** The window's background. */
    void paint (juce::Graphics& g) override;

    /** The skin's body follows the window's size. */
    void resized() override;

private:
    /** The settings the skin's layout manager keeps its internal values and its data sources' states in. */
    static constexpr int kInternalSkinSettingsId = static_cast<int> (0xff020012u);
    static constexpr int kSkinDataSourcesSettingsId = static_cast<int> (0xff020013u);

    /** Loads the built-in skin through the skin manager, with this component as its host. */
    void showBuiltInSkin();

    torvane_program::AliasRegistry aliases; // the skin's control names, from the control centre
    std::unique_ptr<torvane_engine::Session> session;
    std::unique_ptr<torvane_engine::SessionStorePreviewPad> storePreview; // the store rows' preview pad
    std::unique_ptr<torvane_program::ContentInstaller> content; // the default packs at the first start

    JUCE_DECLARE_NON_COPYABLE (SessionEditor)
};

} // namespace selkirt_app

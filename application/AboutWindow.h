#pragma once

#include "settings/ProductFeatures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_program
{

/** The about box: a borderless window showing the product's logo artwork (or a dark gradient without
    one), the version, the acknowledgements and the switch for anonymous usage statistics. Any click
    outside its buttons and text fields, Escape or Return hides it again (ending its modal state with
    0). Message thread. */
class AboutWindow : public juce::TopLevelWindow
{
public:
    /** The window's content: version, text, and the privacy switch under the text. */
    class AboutComponent : public juce::Component
    {
    public:
        /** The setting the switch edits: "Send anonymous data". */
        static constexpr int kSendAnonymousDataId = static_cast<int> (0xff020033u);

        /** Builds the texts and, when there is a manager, the switch bound to "Send anonymous data". The
            text area holds the text, with the switch row at its foot. */
        AboutComponent (juce::Rectangle<int> textArea, settings::SettingsManager* manager,
                        const ProductFeatures& features = getProductFeatures());
        ~AboutComponent() override;

        /** The acknowledgements, then a blank line and the maker's paragraph, with the product's name. */
        static juce::String makeAboutText (const ProductFeatures& features);

        /** The version label fills the component; the text takes the area less the switch row, which is
            20 high or, in a shorter area, all of it. */
        void resized() override;

        juce::Label& getVersionLabel() noexcept { return versionLabel; }
        juce::TextEditor& getTextEditor() noexcept { return textEditor; }
        juce::Label& getPrivacyLabel() noexcept { return privacyLabel; }
        /** The switch, or null without a settings manager. */
        juce::Component* getPrivacySwitch() const noexcept { return privacySwitch.get(); }

    private:
        juce::Rectangle<int> textArea;
        juce::Label versionLabel;
        juce::TextEditor textEditor;
        juce::Label privacyLabel{"sendAnonymousDataLabel"};
        std::unique_ptr<juce::Component> privacySwitch;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
    };

    /** A window of the logo's frame (the drawable's content area, read as x, y, right and bottom), or
        420 by 420 without one, centred, not yet visible. While visible it listens to every click of the
        program; hidden it listens to none, so a waiting window keeps no mouse poll running. */
    AboutWindow (std::unique_ptr<juce::Drawable> background, settings::SettingsManager* manager,
                 const ProductFeatures& features = getProductFeatures());
    ~AboutWindow() override;

    /** The frame: the window's size is its width and height. */
    juce::Rectangle<int> getFrame() const noexcept { return frame; }

    AboutComponent& getContent() noexcept { return *content; }

    /** Hides the window, ending its modal state with 0 when it is the modal one. */
    void dismiss();

    /** Whether the window now hears every click of the program (only while it is visible). */
    bool isListeningToEveryClick() const noexcept { return listeningToEveryClick; }

    void resized() override;
    void parentHierarchyChanged() override;
    /** Starts or stops listening to every click with the window's visibility. */
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    /** Any click while visible dismisses the window, unless on one of its buttons or text editors. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Escape or Return dismisses the window. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    std::unique_ptr<juce::Drawable> background;
    juce::Rectangle<int> frame;
    std::unique_ptr<AboutComponent> content;
    bool listeningToEveryClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

} // namespace torvane_program

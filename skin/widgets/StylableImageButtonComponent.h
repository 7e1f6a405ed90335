#pragma once

#include "skin/layout/TemplatedString.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/style/TextPainter.h"
#include "skin/widgets/CalloutContent.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableWidgetStyle.h"

#include "program/OwnedAlerts.h"

#include <map>
#include <memory>
#include <vector>

namespace maquillage
{

/** The skin's "button": a JUCE button painted from its style (background, the style's button images, text,
    border), clicking on the mouse press. It stands for a value of its bound control ("controlValue",
    "stringControlValue", "realControlValue") or a step, shows the control's state (toggle, text) without
    telling, lets a press slide over the buttons of one mouse group and tells its listeners of its state.
    Its clicks reach the action manager it was initialised with, which sends the command its value or step
    calls for. Message thread. */
class StylableImageButtonComponent : public juce::Button,
                                     public ComponentAdditionalBehaviour,
                                     public StylableWidgetStyle,
                                     private juce::Button::Listener,
                                     private juce::AsyncUpdater,
                                     public juce::MessageListener
{
public:
    /** Told of the button's value and state changes. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The button's value changed. */
        virtual void buttonValueChanged (StylableImageButtonComponent*) {}
        /** The button's state (normal, over, down) or its toggle state changed. */
        virtual void buttonStateChanged (StylableImageButtonComponent*) {}
    };

    /** One choice of the button: an item of its menu, a separator (empty text) or a section header; only
        top-level options have children (a sub-menu). */
    struct Option
    {
        /** Enabled when its condition resolves to "true" or "1", or, when enabledOnKeyboardModifier is
            set, while a modifier key is held. */
        bool isEnabled() const;

        juce::String text;
        int id = 0;
        TemplatedString enabled{"true"};
        bool sectionHeader = false, enabledOnKeyboardModifier = false;
        int deletableIndex = -1, parentId = 0;
        juce::Image image, selectedImage;
        TemplatedString onSelected;
        // Shared: the selected drawable may be the drawable itself.
        std::shared_ptr<juce::Drawable> drawable, selectedDrawable;
        std::vector<std::unique_ptr<Option>> children;
    };

    /** An untoggled button without text. */
    StylableImageButtonComponent();
    ~StylableImageButtonComponent() override;

    using juce::Button::addListener;
    using juce::Button::removeListener;
    /** Adds the listener once (not owned). */
    void addListener (Listener* listener) { buttonListeners.addIfNotAlreadyThere (listener); }
    /** Removes the listener. */
    void removeListener (Listener* listener) { buttonListeners.removeFirstMatchingValue (listener); }

    juce::String getTypeName() const override { return "button"; }
    /** The text shown. */
    juce::String getText() const override { return textPainter.getText(); }
    /** Shows the text with its pre-unit and unit; an empty one shows the text the button began with. */
    void setText (const juce::String& newText) override;
    /** Makes the action manager (when given) one of its button and value listeners, reads the button's
        parameters (see the skin documentation) and builds its "popover" element's content (unless its
        "autoCreate" is false), then applies the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager*, const juce::XmlElement* element) override;
    /** Takes clicks when editable. */
    bool interceptsMouseClicks() const override { return editable; }
    /** Applies the style to the four painters. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** Shows the state of the bound control, never telling; from another thread it is posted. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The value the button stands for: its value, else its string or real value, else its toggle state. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;
    /** Fills the placeholders of the text, the values the button stands for, its background image and
        its condition; a value whose text became complete is created or updated and the last state shown
        again. True when any of these texts changed. */
    bool setTemplateArguments (const juce::StringPairArray& arguments) override;
    bool hasTemplateKeys() const override;
    /** The keys of the text, the string value, the value, the background image and its condition. */
    void getTemplateKeys (juce::StringArray& keys) override;
    /** "click" clicks the button as a press would, asynchronously. */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

    void setBackgroundColour (const juce::String& text) override;
    void setBackgroundColourActive (const juce::String& text) override;
    void setBorderColour (const juce::String& text) override;
    void setBorderColourOver (const juce::String& text) override;

    /** The call-out box of the pop-over, or null when the button has none. */
    StylableCalloutBox* getPopoverBox() const noexcept { return popover.callout.get(); }

    /** The steps the button sends, or null; the normal step is held as a real number (it may be negative). */
    const control::ControlValue* getControlValueDelta() const noexcept { return controlValueDelta.get(); }
    const control::ControlValue* getRealControlValueDelta() const noexcept
    {
        return realControlValueDelta.get();
    }
    const control::ControlValue* getNormalControlValueDelta() const noexcept
    {
        return normalControlValueDelta.get();
    }

    /** The id of the first selected option; 0 when none is selected. */
    virtual int getFirstSelectedId() const { return getSelectedId(); }

    //==============================================================================================
    // Options: from "option" children or from the bound data source.

    /** Adds an option (a separator first when one is pending) at the insert index (negative: at the end)
        of the top level or of its parent's sub-menu; an unknown parent drops it. Icons: a vector icon is
        named by its file path, a picture by its icon name in the look-and-feel catalogue. */
    void addOption (const juce::String& text, int id, int parentId, int insertIndex, int deletableIndex,
                    const juce::String& imageUri, const juce::String& selectedImageUri,
                    const juce::String& onSelectedScript, const juce::String& enabledText,
                    bool enabledOnKeyboardModifier);
    /** Appends a section header to the top level. */
    void addSectionHeader (const juce::String& text);
    /** Selects the option (a disabled one is ignored; an unknown id shows the base text); unless told not
        to, tells the listeners later and the bound source and the action manager at once. */
    void setSelectedId (int id, bool dontSendChangeMessage);
    /** Selects the first top-level option of the text (ignoring case), else shows the text. */
    void setSelectedText (const juce::String& text, bool dontSendChangeMessage);
    /** The selected ids in ascending order; the first without option becomes the Integer value's
        (else 0) and ends the list. */
    juce::Array<int> getSelectedIds() const;
    /** The first of getSelectedIds, 0 when none. */
    int getSelectedId() const;
    /** Opens the option menu below the button, unless it has no options or one is showing. */
    void showPopup();
    /** Whether the option menu is showing. */
    bool isMenuShowing() const noexcept { return menuShowing; }
    /** The menu showing (null when none) and the options it was shown with. */
    const juce::PopupMenu* getShownMenu() const noexcept { return menu.get(); }
    const juce::PopupMenu::Options& getMenuOptions() const noexcept { return menuOptions; }
    /** The top-level options. */
    const std::vector<std::unique_ptr<Option>>& getOptions() const noexcept { return options; }
    /** Marks the option of the id for removal; the menu's result for it asks first. */
    void setPendingDeletionId (int id) noexcept { pendingDeletionId = id; }
    /** Whether the removal question is up: it runs no modal loop of its own, goes with the button
        unanswered, and an OK removes the entry asked about if the source still has it there. */
    bool isAskingRemoval() const noexcept { return removalQuestion.isShowing(); }

    /** The bound source's items become the options ("---" separators, ">>>" headers, "###" children of
        the last top-level item). */
    void dataSourceChanged (const DataSourceBase* source) override;
    /** The bound source's selection becomes the button's. */
    void selectionChanged (const DataSourceBase* source) override;
    /** Every top-level option of a bound source's button stays enabled. */
    void enablementChanged (const DataSourceBase* source) override;

    /** Whether the button takes the mouse ("editable", true unless a parameter says otherwise). */
    bool isEditable() const noexcept { return editable; }
    /** The mouse group's name (empty: none). */
    const juce::String& getMouseGroup() const noexcept { return mouseGroup; }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void resized() override;
    void handleMessage (const juce::Message& message) override;

protected:
    /** Background, button image, text and border, in their active look while down or toggled. */
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    /** Tells the listeners of the state change. */
    void buttonStateChanged() override;

private:
    void buttonClicked (juce::Button*) override {}
    /** A press with the left mouse button held opens the pop-over, modally on the desktop. */
    void buttonStateChanged (juce::Button*) override;
    void handleAsyncUpdate() override;
    juce::String toDisplayText (const juce::String& text) const;
    void press (const juce::MouseEvent& event);
    Option* findOption (int id) const;
    void addOptionElement (const juce::XmlElement& element);
    void menuFinished (int result);
    void confirmRemoval();
    void tellPress (StylableImageButtonComponent& button);
    void tellRelease (StylableImageButtonComponent& button);
    /** Sends the group's target the release and forgets it, telling its node when asked. */
    void releaseGroupTarget (const juce::MouseEvent& event, bool tell);
    void applyTemplatedBackgroundImage();
    void applyControlValueText();
    void pressOverItself (const juce::MouseEvent& event);
    void showDownBriefly();
    static control::ControlValue parseNumberValue (const juce::String& number);

    TextPainter textPainter;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    ButtonPainter buttonPainter;
    bool widthFollowsText = false;
    juce::String baseText;

    bool displayCurrentValue = true, selectable = true, editable = true, toggleable = false;
    bool displayIcons = false, displayText = true, firstCharacterIsUpperCase = false, dynamicTooltip = false;
    int itemHeight = -1, selectionOffset = 0, controlOffset = 0, maxDeepSearch = 1;
    bool dragCanBroadcastMouseUpEvent = true, hideComboIfUnnecessary = false;
    juce::String mouseGroup, unit, preunit;
    TemplatedString backgroundImageText, backgroundImageEnabledText;
    // The texts of the values as written: a value whose text still has placeholders waits for them.
    TemplatedString controlValueText, stringControlValueText;
    GuiActionManager* actionManager = nullptr;

    bool pressed = false;
    juce::Component::SafePointer<StylableImageButtonComponent> groupTarget;

    std::unique_ptr<control::ControlValue> controlValue, stringControlValue, realControlValue;
    std::unique_ptr<control::ControlValue> controlValueDelta, realControlValueDelta, normalControlValueDelta;
    juce::String lastString;
    double lastReal = 0.0;
    int lastInteger = 0;

    juce::Array<Listener*> buttonListeners;

    std::vector<std::unique_ptr<Option>> options;
    bool separatorPending = false;
    std::map<int, bool> parentSeparatorPending;
    bool menuShowing = false;
    std::unique_ptr<juce::PopupMenu> menu;
    juce::PopupMenu::Options menuOptions;
    juce::SortedSet<int> selectedIds;
    juce::String currentText;
    bool nothingSelected = false;
    int pendingDeletionId = -1;
    program::OwnedAlerts removalQuestion;

    // The pop-over, dismissed when the button stops showing (a panel holding it was hidden).
    class PopoverWatcher;
    void buildPopover (const juce::XmlElement* element, SkinSource* source);
    void dismissPopoverWhenHidden();
    CalloutContent popover;
    std::unique_ptr<PopoverWatcher> popoverWatcher;
    // Ends the brief down state that a value from the control centre shows; it goes with the button, so
    // nothing of it is left pending when the button (or the program) ends first.
    struct FlashEnd : juce::Timer
    {
        std::function<void()> onEnd;
        void timerCallback() override
        {
            stopTimer();
            onEnd();
        }
    };
    FlashEnd flashEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageButtonComponent)
};

} // namespace maquillage

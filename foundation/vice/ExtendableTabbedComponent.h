#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

namespace vice
{

/** A tabbed component with "+" and "-" buttons in the free end of its tab bar that add and remove tabs,
    whose content components are of type Content. The tabbed component never deletes a content itself: a
    content whose "deleteAtTabRemoval" property is true is deleted when its tab goes. Subclasses name the
    tabs and hear what is added, removed and selected. Message thread only. */
template <typename Content>
class ExtendableTabbedComponent : public juce::Component,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener
{
public:
    /** What a new tab gets. */
    struct TabDescription
    {
        juce::Colour colour{juce::Colours::white};
        Content* content = nullptr;
        bool deleteAtTabRemoval = false;
        int insertIndex = -1;
    };

    /** The length of the tab bar's end kept free of tabs, for the two buttons. */
    static constexpr int freeLength = 50;

    /** Both buttons hidden; the tabs on the given side. */
    explicit ExtendableTabbedComponent (juce::TabbedButtonBar::Orientation orientation)
    {
        for (auto* button : {addButton.get(), removeButton.get()})
        {
            addChildComponent (*button);
            button->addListener (this);
        }
        tabs = std::make_unique<Tabs> (orientation);
        tabs->setInterceptsMouseClicks (false, true);
        addAndMakeVisible (*tabs);
        tabs->getTabbedButtonBar().addChangeListener (this);
    }

    /** Removes every tab (deleting the contents marked for it) without notice, then the children. */
    ~ExtendableTabbedComponent() override
    {
        while (tabs->getNumTabs() > 0)
        {
            tabs->setCurrentTabIndex (-1, false);
            removeSelectedTab (false);
        }
        tabs->getTabbedButtonBar().removeChangeListener (this);
        for (auto* button : {addButton.get(), removeButton.get()})
            button->removeListener (this);
    }

    /** Adds the tab (at the end), named by getTabName; tabAdded follows when notify is true. */
    void addTab (const TabDescription& description, bool notify)
    {
        tabs->addTab (juce::String (tabs->getNumTabs()), description.colour, description.content, false,
                      description.insertIndex);
        const int index = tabs->getNumTabs() - 1;
        juce::String name = tabs->getTabNames()[index];
        getTabName (index, name);
        tabs->setTabName (index, name);
        if (description.content != nullptr)
            description.content->getProperties().set ("deleteAtTabRemoval", description.deleteAtTabRemoval);
        if (notify)
            tabAdded (description.content);
    }

    /** Removes the selected tab (the last one when none is selected), then names the others again;
        tabRemoved follows when notify is true, before a content marked for it is deleted. */
    void removeSelectedTab (bool notify)
    {
        const int count = tabs->getNumTabs();
        if (count == 0)
            return;
        int index = tabs->getCurrentTabIndex();
        if (index < 0 || index >= count)
            index = count - 1;

        auto* content = dynamic_cast<Content*> (tabs->getTabContentComponent (index));
        tabs->removeTab (index);
        if (notify)
            tabRemoved (content);
        if (content != nullptr &&
            static_cast<bool> (content->getProperties().getWithDefault ("deleteAtTabRemoval", false)))
            delete content;
        renameTabs();
    }

    /** Every tab takes the name getTabName gives for its index. */
    void renameTabs()
    {
        for (int i = 0; i < tabs->getNumTabs(); ++i)
        {
            juce::String name = tabs->getTabNames()[i];
            getTabName (i, name);
            tabs->setTabName (i, name);
        }
    }

    /** A tab of the default description, after prepareNewTab, added with notice. */
    void appendNewTab()
    {
        TabDescription description;
        prepareNewTab (description);
        addTab (description, true);
    }

    /** "+" appends a tab and selects it; "-" removes the selected one. */
    void buttonClicked (juce::Button* button) override
    {
        if (button == addButton.get())
        {
            appendNewTab();
            tabs->setCurrentTabIndex (tabs->getNumTabs() - 1, true);
        }
        else if (button == removeButton.get())
            removeSelectedTab (true);
    }

    /** The tab bar changed: currentTabChanged with the selection. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        currentTabChanged (tabs->getCurrentTabIndex(), tabs->getCurrentTabName());
    }

    /** The tabs over the whole component, the 20 by 20 buttons in the free end of the tab bar. */
    void resized() override
    {
        tabs->setBounds (getLocalBounds());
        const int w = getWidth(), h = getHeight();
        juce::Point<int> plus, minus;
        switch (tabs->getOrientation())
        {
        case juce::TabbedButtonBar::TabsAtBottom:
            plus = {w - 50, h - 25};
            minus = {w - 25, h - 25};
            break;
        case juce::TabbedButtonBar::TabsAtLeft:
            plus = {5, h - 50};
            minus = {5, h - 25};
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            plus = {w - 25, h - 50};
            minus = {w - 25, h - 25};
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        default:
            plus = {w - 50, 5};
            minus = {w - 25, 5};
            break;
        }
        addButton->setBounds (plus.x, plus.y, 20, 20);
        removeButton->setBounds (minus.x, minus.y, 20, 20);
    }

    /** Hooks: the description of a tab "+" is about to add; a tab's content added or removed; a tab's
        name (filled with "Tab " and its number from 1 here); the selection (-1: none). */
    virtual void prepareNewTab (TabDescription&) {}
    virtual void tabAdded (Content*) {}
    virtual void tabRemoved (Content*) {}
    virtual void getTabName (int index, juce::String& name) { name = "Tab " + juce::String (index + 1); }
    virtual void currentTabChanged (int, const juce::String&) {}

    juce::TabbedComponent& getTabbedComponent() noexcept { return *tabs; }
    juce::TextButton& getAddButton() noexcept { return *addButton; }
    juce::TextButton& getRemoveButton() noexcept { return *removeButton; }

private:
    /** JUCE has no hook for a tab bar's free end: the bar is shortened along its length after the base's
        layout. */
    class Tabs : public juce::TabbedComponent
    {
    public:
        using juce::TabbedComponent::TabbedComponent;

        void resized() override
        {
            juce::TabbedComponent::resized();
            auto& bar = getTabbedButtonBar();
            auto bounds = bar.getBounds();
            if (bar.isVertical())
                bounds.setHeight (std::max (0, bounds.getHeight() - freeLength));
            else
                bounds.setWidth (std::max (0, bounds.getWidth() - freeLength));
            bar.setBounds (bounds);
        }
    };

    std::unique_ptr<juce::TextButton> addButton = std::make_unique<juce::TextButton> ("+");
    std::unique_ptr<juce::TextButton> removeButton = std::make_unique<juce::TextButton> ("-");
    std::unique_ptr<Tabs> tabs;

    JUCE_DECLARE_NON_COPYABLE (ExtendableTabbedComponent)
};

} // namespace vice

#pragma once

#include "mapping/presets/MappingOptionEditor.h"
#include "mapping/presets/ParameterEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace mapping_testing
{

/** Counts the value changes a widget reports. */
struct ParameterEar : mapping::ParameterEditorListener
{
    int changes = 0;
    void parameterChanged (const mapping::ParameterEditor*) override { ++changes; }
};

/** Counts the option changes an editor reports. */
struct OptionEar : mapping::MappingOptionEditorListener
{
    int changes = 0;
    void optionChanged (const mapping::MappingOptionEditor*) override { ++changes; }
};

/** A widget or editor with an ear on it for as long as both live. */
template <typename Widget, typename Ear> struct Heard
{
    template <typename... Args> explicit Heard (Args&&... args) : widget (std::forward<Args> (args)...)
    {
        widget.addListener (&ear);
    }

    ~Heard() { widget.removeListener (&ear); }

    Widget widget;
    Ear ear;
};

/** An option editor of 140 by 300 with an ear counting its option changes. */
template <typename Editor> struct HeardEditor : Heard<Editor, OptionEar>
{
    template <typename... Args>
    explicit HeardEditor (Args&&... args) : Heard<Editor, OptionEar> (std::forward<Args> (args)...)
    {
        this->widget.setSize (140, 300);
    }

    /** What the editor saves into an empty map. */
    mapping::ObjectParameters saved()
    {
        mapping::ObjectParameters values;
        this->widget.saveValues (values);
        return values;
    }
};

/** The component painted whole into an image of its size, without a display. */
inline juce::Image paintOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** A mouse event of the main mouse source at a point of the component. */
inline juce::MouseEvent
mouseAt (juce::Component& component, juce::Point<float> where,
         juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
         int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where, mods, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, now, where, now, clicks, false);
}

/** The text box of a slider, or null. */
inline juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** Answers the pop-up menus that open while it runs: records each item's text and tick as the menu paints
    them, then picks the item at a position (1 for the first) with the arrow and return keys, or dismisses
    the menu when the position is 0. */
class MenuAnswerer : private juce::Timer, private juce::LookAndFeel_V4
{
public:
    struct Item
    {
        juce::String text;
        bool ticked = false;
    };

    explicit MenuAnswerer (int itemToPick) : pick (itemToPick)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (this);
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            before.push_back (juce::Desktop::getInstance().getComponent (i));
        startTimer (20);
    }

    ~MenuAnswerer() override
    {
        stopTimer();
        juce::PopupMenu::dismissAllActiveMenus();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    int menusSeen = 0;
    std::vector<Item> items;

private:
    int pick;
    std::vector<juce::Component*> before;

    void timerCallback() override
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);
            if (std::find (before.begin(), before.end(), window) != before.end() || !window->isShowing())
                continue;

            ++menusSeen;
            juce::Image image (juce::Image::ARGB, std::max (1, window->getWidth()),
                               std::max (1, window->getHeight()), true);
            juce::Graphics g (image);
            window->paintEntireComponent (g, false);

            if (pick <= 0)
            {
                juce::PopupMenu::dismissAllActiveMenus();
                return;
            }

            for (int step = 0; step < pick; ++step)
                window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            return;
        }
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override
    {
        items.push_back ({text, isTicked});
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked,
                                                 hasSubMenu, text, shortcutKeyText, icon, textColour);
    }
};

} // namespace mapping_testing

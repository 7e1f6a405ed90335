#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** Our own stand-in for the system's touch bar services, which Linux lacks. It keeps what the system would
    show (titles, colours, images, values, which bar a window offers) so that the skin's mirror of its
    controls is built and checked without a device; a touch is a call of an item's action. Message thread
    throughout. */
namespace maquillage::headless
{

class TouchBar;

/** An image as the system shows it: its pixels and the size in points it is drawn at. */
struct Picture
{
    juce::Image pixels;
    float width = 0.0f, height = 0.0f;

    bool isValid() const noexcept { return pixels.isValid(); }
};

/** Whether the system offers touch bars (on unless switched off), and the automatic menu item that lets the
    user customise them. */
struct System
{
    /** Whether bars get their native side. */
    static bool isSupported() noexcept { return supported; }

    /** Switches the support on or off (tests stand for older systems with off). */
    static void setSupported (bool on) noexcept { supported = on; }

    /** Whether the customisation menu item was enabled. */
    static bool isAutomaticCustomizeMenuItemEnabled() noexcept { return customizeMenuItem; }
    static void setAutomaticCustomizeMenuItemEnabled (bool on) noexcept { customizeMenuItem = on; }

private:
    static inline bool supported = true;
    static inline bool customizeMenuItem = false;
};

/** A link of a window's responder chain, which the system asks for the bar to show. */
class Responder
{
public:
    virtual ~Responder() = default;

    /** The bar this responder offers, or null to let the system ask the next one. */
    virtual TouchBar* makeTouchBar() { return nullptr; }

    Responder* nextResponder = nullptr;
};

/** The window of a host peer: the head of its responder chain and the bar it shows. */
class Window : public Responder
{
public:
    /** The window of the peer's native view, made on first use when create is set; null for a peer without
        native view, or when it has none yet and create is off. The window goes with the peer's component. */
    static Window* of (juce::ComponentPeer* peer, bool create);

    /** The bar shown: the one set, else the first that a responder behind the window offers. */
    TouchBar* getTouchBar();

    /** Sets the bar shown; null lets the system ask the chain again. */
    void setTouchBar (TouchBar* bar) noexcept { touchBar = bar; }

    /** The responders behind the window, in chain order. */
    juce::Array<Responder*> getChain() const;

    /** Takes the responder out of the chain where it sits; false when it was not in it. */
    bool unlink (Responder* responder);

private:
    TouchBar* touchBar = nullptr;
};

/** An item of a bar: what the system shows for one identifier. */
class Item
{
public:
    explicit Item (const juce::String& itemIdentifier) : identifier (itemIdentifier) {}
    virtual ~Item() = default;

    const juce::String identifier;
    juce::String customizationLabel;
};

/** A view of an item: its frame, what it draws, and the touches it takes. */
class View
{
public:
    virtual ~View() = default;

    /** Draws the view into its bounds (0, 0, width, height). */
    virtual void draw (juce::Graphics&) {}

    /** Changes the frame; a view that depends on its size hears of it through frameChanged. */
    void setFrame (juce::Rectangle<double> newFrame)
    {
        const auto changed = newFrame != frame;
        frame = newFrame;

        if (changed)
            frameChanged();
    }

    juce::Rectangle<double> getFrame() const noexcept { return frame; }

    /** Asks for the view to be drawn again. */
    void setNeedsDisplay() noexcept { ++displayRequests; }

    /** The view as the system would show it, at one pixel per point. */
    juce::Image render();

    int displayRequests = 0;
    int allowedTouchTypes = 0;

protected:
    virtual void frameChanged() {}

private:
    juce::Rectangle<double> frame;
};

/** The bit of the direct touches in allowedTouchTypes. */
constexpr int kDirectTouch = 1;

/** A view that runs an action when touched. */
class Control : public View
{
public:
    /** What a touch runs, with the control. */
    std::function<void (Control&)> action;

    /** The mouse events that trigger the action (a mask; 2 is the left button's press). */
    int sendActionOnMask = 0;

    /** A touch: the action, when there is one. */
    void touch()
    {
        if (action)
            action (*this);
    }
};

/** A button item's view: its title and its colours, image and state. */
class Button : public Control
{
public:
    enum ImagePosition
    {
        noImage = 0,
        imageOnly = 1,
        imageLeft = 2
    };

    /** The title, keeping the colour given by setTitleTextColor. */
    void setTitle (const juce::String& text) { title = text; }
    const juce::String& getTitle() const noexcept { return title; }

    /** Colours the whole title. */
    void setTitleTextColor (juce::Colour colour) { titleColour = colour; }

    /** The colour given to the title, or none. */
    std::optional<juce::Colour> getTitleTextColor() const noexcept { return titleColour; }

    /** The bezel's colour, or none when never given one. */
    std::optional<juce::Colour> bezelColor;

    Picture image;
    ImagePosition imagePosition = noImage;
    bool state = false;
    bool highlighted = false;

    /** The title in the title colour over the bezel. */
    void draw (juce::Graphics& g) override;

private:
    juce::String title;
    std::optional<juce::Colour> titleColour;
};

/** A bar indicator of progress within a range. */
class ProgressIndicator : public View
{
public:
    double minValue = 0.0, maxValue = 100.0, doubleValue = 0.0;
    bool indeterminate = true, animating = false, hidden = false, spinning = false;
    int controlSize = 0;
    juce::String appearance;
};

/** A text shown on the bar. */
class TextField : public View
{
public:
    juce::String stringValue;

    void draw (juce::Graphics& g) override;
};

/** A slider's control: its value within its range (0 to 1 unless changed). */
class Slider : public Control
{
public:
    double minValue = 0.0, maxValue = 1.0, doubleValue = 0.0;
};

/** An item holding a slider with a label; moving the slider runs the item's action. */
class SliderItem : public Item
{
public:
    using Item::Item;

    Slider slider;
    juce::String label;

    /** What moving the slider runs, with the item. */
    std::function<void (SliderItem&)> action;

    /** A touch moving the slider to the value (kept within its range). */
    void slideTo (double value)
    {
        slider.doubleValue = juce::jlimit (slider.minValue, slider.maxValue, value);

        if (action)
            action (*this);
    }
};

/** An item showing one view. */
class CustomItem : public Item
{
public:
    using Item::Item;

    std::unique_ptr<View> view;
};

/** An item whose collapsed representation opens a second bar. */
class PopoverItem : public Item
{
public:
    using Item::Item;

    juce::String collapsedRepresentationLabel;

    /** What shows while the bar is closed (owned), or null: the label only. */
    std::unique_ptr<View> collapsedRepresentation;

    /** The bar the item opens (not owned). */
    TouchBar* popoverTouchBar = nullptr;

    /** Opens the bar. */
    void showPopover() noexcept
    {
        shownPopover = popoverTouchBar;
        ++popoversShown;
    }

    TouchBar* shownPopover = nullptr;
    int popoversShown = 0;
};

/** What a bar asks for its items. */
class TouchBarItemProvider
{
public:
    virtual ~TouchBarItemProvider() = default;

    /** The item of the identifier, or null. */
    virtual Item* makeItemForIdentifier (TouchBar& bar, const juce::String& identifier) = 0;
};

/** A bar: the identifiers it shows, in order, and the provider of their items. */
class TouchBar
{
public:
    /** The identifier that stands for the items the system adds. */
    static constexpr const char* kOtherItemsProxy = "OtherItemsProxy";

    TouchBarItemProvider* delegate = nullptr;
    juce::StringArray defaultItemIdentifiers;
    juce::String customizationIdentifier;

    /** The delegate's item for the identifier, or null. */
    Item* itemForIdentifier (const juce::String& identifier)
    {
        return delegate != nullptr ? delegate->makeItemForIdentifier (*this, identifier) : nullptr;
    }
};

/** A system colour by the name AppKit gives it. */
struct Colours
{
    static juce::Colour red() { return juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f); }
    static juce::Colour lightGray()
    {
        return juce::Colour::fromFloatRGBA (2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f);
    }
    static juce::Colour darkGray()
    {
        return juce::Colour::fromFloatRGBA (1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f);
    }
};

} // namespace maquillage::headless

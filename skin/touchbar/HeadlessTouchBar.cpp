/*
 * Models windows, responder chains and drawn views in plain memory. A file-wide registry owns one
 * window per peer component, and that window finds its bar by asking the responders linked behind
 * it. Responders are linked by raw pointers and not owned, so the chain has to be unlinked when a
 * window or a responder goes away. Views draw themselves into images on request.
 */
#include "skin/touchbar/HeadlessTouchBar.h"

#include <map>

namespace maquillage::headless
{

namespace
{
    /** The windows of the host peers, by the peer's component; each goes with its component, leaving the
        responders that were behind it unlinked. */
    class WindowRegistry : private juce::ComponentListener
    {
    public:
        ~WindowRegistry() override
        {
            for (auto& [component, window] : windows)
                component->removeComponentListener (this);
        }

        Window* find (juce::Component* component, bool create)
        {
            if (auto found = windows.find (component); found != windows.end())
                return found->second.get();

            if (!create)
                return nullptr;

            // Registered once per component, when its window is made; the deletion callback relies
            // on it to drop the entry.
            component->addComponentListener (this);
            return (windows[component] = std::make_unique<Window>()).get();
        }

    private:
        void componentBeingDeleted (juce::Component& component) override
        {
            auto found = windows.find (&component);

            if (found == windows.end())
                return;

            // Moved out of the map so that the window outlives its entry and its chain can still
            // be walked below.
            auto window = std::move (found->second);
            windows.erase (found);

            // getChain returns a copy of the links, so clearing nextResponder does not disturb the
            // loop.
            for (auto* responder : window->getChain())
                responder->nextResponder = nullptr;
        }

        std::map<juce::Component*, std::unique_ptr<Window>> windows;
    };

    WindowRegistry& registry()
    {
        static WindowRegistry windows;
        return windows;
    }
} // namespace

Window* Window::of (juce::ComponentPeer* peer, bool create)
{
    // The peer is checked against JUCE's list of live peers before anything is called on it, so a
    // stale pointer gives null.
    if (!juce::ComponentPeer::isValidPeer (peer) || peer->getNativeHandle() == nullptr)
        return nullptr;

    return registry().find (&peer->getComponent(), create);
}

TouchBar* Window::getTouchBar()
{
    if (touchBar != nullptr)
        return touchBar;

    for (auto* responder : getChain())
        if (auto* offered = responder->makeTouchBar())
            return touchBar = offered;

    return nullptr;
}

juce::Array<Responder*> Window::getChain() const
{
    juce::Array<Responder*> chain;

    // A chain that loops back is cut where it meets itself.
    for (auto* responder = nextResponder; responder != nullptr && !chain.contains (responder);
         responder = responder->nextResponder)
        chain.add (responder);

    return chain;
}

bool Window::unlink (Responder* responder)
{
    // Starts at the window itself, so the first responder is removed like any other. With A, B, C
    // linked, removing B points A at C and clears B's own link.
    Responder* previous = this;

    for (auto* linked : getChain())
    {
        if (linked == responder)
        {
            previous->nextResponder = responder->nextResponder;
            responder->nextResponder = nullptr;
            return true;
        }

        previous = linked;
    }

    return false;
}

juce::Image View::render()
{
    // Fractions are cut off: a width of 99.8 gives 99 pixels. A side below one point gives a null
    // image.
    const auto width = juce::jmax (0, (int)frame.getWidth());
    const auto height = juce::jmax (0, (int)frame.getHeight());

    if (width == 0 || height == 0)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

void Button::draw (juce::Graphics& g)
{
    const auto bounds = juce::Rectangle<double> (0.0, 0.0, getFrame().getWidth(), getFrame().getHeight());

    if (bezelColor.has_value())
        g.fillAll (*bezelColor);

    auto textArea = bounds.toFloat();

    if (image.isValid() && imagePosition != noImage)
    {
        // The image takes its width off the left and the title is centred in what remains: in a
        // 100 by 30 button, a 20 by 20 image sits at x 0, y 5 and leaves 80 for the title.
        const auto area =
            textArea.removeFromLeft (image.width).withSizeKeepingCentre (image.width, image.height);
        g.drawImage (image.pixels, area, juce::RectanglePlacement::stretchToFit);
    }

    g.setColour (titleColour.value_or (juce::Colours::white));
    g.drawText (title, textArea, juce::Justification::centred, true);
}

void TextField::draw (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawText (stringValue,
                juce::Rectangle<double> (0.0, 0.0, getFrame().getWidth(), getFrame().getHeight()).toFloat(),
                juce::Justification::centredLeft, true);
}

} // namespace maquillage::headless

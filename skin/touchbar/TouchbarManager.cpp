/*
 * Builds bars from touch bar documents and switches between them by name. A document is parsed,
 * its root becomes a Touchbar, and each child element goes through addItem, which makes a skin
 * node and the matching native item. A button's pop-over is built by the same createTouchbar, so
 * bars can nest. Until a peer is set, documents wait in pending.
 */
#include "skin/touchbar/TouchbarManager.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"

#include <limits>

namespace maquillage
{

TouchbarManager::TouchbarManager (LayoutManager& layoutManager) : layout (layoutManager) {}

TouchbarManager::~TouchbarManager()
{
    clear();
}

void TouchbarManager::setPeer (juce::ComponentPeer* newPeer)
{
    // Stored before the waiting documents are replayed, otherwise addTouchbar would queue them
    // again. Bars already built keep the peer they were created with.
    peer = newPeer;

    if (peer == nullptr)
        return;

    const auto waiting = pending;
    pending.clear();

    for (auto& text : waiting)
        addTouchbar (text);
}

void TouchbarManager::addTouchbar (const juce::String& text)
{
    if (peer == nullptr)
    {
        pending.add (text);
        return;
    }

    // A document that does not parse makes no bar, and says nothing.
    juce::String error;

    if (auto root = SkinDocumentParser::parse (text, error))
        if (auto bar = createTouchbar (*root))
            bars.add (bar.release());
}

std::unique_ptr<Touchbar> TouchbarManager::createTouchbar (const juce::XmlElement& element)
{
    if (!isEnabledByFeatureAttributes (element))
        return {};

    auto bar = std::make_unique<Touchbar> (layout, peer, element.getStringAttribute ("id"));
    const auto makeDefault = element.getBoolAttribute ("default", false);

    for (auto* child : element.getChildIterator())
        if (!child->isTextElement())
            addItem (*bar, *child);

    // Comes after the items, because most adders do nothing on an active bar.
    if (makeDefault)
        bar->activate();

    return bar;
}

void TouchbarManager::addItem (Touchbar& bar, const juce::XmlElement& element)
{
    // When both attributes are present, "feature" alone decides and "notFeature" is not looked at.
    if (element.hasAttribute ("feature"))
    {
        if (!evaluateCondition ("feature=" + element.getStringAttribute ("feature")))
            return;
    }
    else if (element.hasAttribute ("notFeature") &&
             evaluateCondition ("feature=" + element.getStringAttribute ("notFeature")))
        return;

    LayoutComponentStyle style;

    if (element.hasAttribute ("class"))
        layout.applyStyleClasses (style, element.getStringAttribute ("class"));

    auto type = element.getTagName();
    // Keeps the tag as written, so the choice of native item below does not depend on what
    // createComponent does with type.
    const auto tag = type;
    const auto id = element.getStringAttribute ("id");
    const auto* first = element.getFirstChildElement();
    // Text counts only as the first child: a button holding "Play" and then an option has the text
    // "Play", while with the option first the text is empty.
    const auto text = first != nullptr && first->isTextElement()
                          ? LayoutManager::trimLayoutText (first->getText())
                          : juce::String();

    auto made = layout.getComponentFactory().createComponent (
        type, id, text, style, layout.getCurrentSkinSource(), layout.getGuiActionManager(), &element);
    // Stays null when the factory makes nothing; the native item is still added, just without a
    // node to follow. A tag that matches no branch below gets a node but no native item.
    LayoutComponent* node = nullptr;

    if (made != nullptr)
    {
        made->setName (id);
        made->readActionAttributes (element);
        node = bar.addComponent (std::move (made));
    }

    if (tag == "button")
    {
        std::unique_ptr<Touchbar> popoverBar;

        // With several pop-overs the last one that its features allow is kept, and those built
        // before it are deleted on assignment.
        for (auto* popover : element.getChildWithTagNameIterator ("popover"))
        {
            if (auto built = createTouchbar (*popover))
            {
                // Must run before addPopover, which takes the native bar only as built so far.
                built->makeTouchBar();
                popoverBar = std::move (built);
            }
        }

        if (popoverBar != nullptr)
        {
            // The plain pointer is taken before ownership moves into the bar, since addPopover
            // still needs it.
            auto* kept = popoverBar.get();
            bar.addComponent (*kept->getRootComponent());
            bar.addPopoverBar (std::move (popoverBar));
            // A usable pop-over takes precedence over options; if all pop-overs are ruled out, the
            // button falls back to a scrubber or a plain button.
            bar.addPopover (id, text, node, kept);
        }
        else if (element.getChildByName ("option") != nullptr)
            bar.addScrubber (id, text, node);
        else
            bar.addButton (id, text, node);
    }
    else if (tag == "block")
        bar.addLabel (id, text, node);
    else if (tag == "componentImage")
        bar.addComponentImage (id, element.getStringAttribute ("componentId"));
    else if (tag == "progress")
        bar.addProgress (id, text, node);
    else if (tag == "waveform")
        bar.addWaveform (id, element.getStringAttribute ("componentId"));
    else if (tag == "slider-horizontal" || tag == "slider-vertical" || tag == "slider")
        bar.addSlider (id, text, node);
}

void TouchbarManager::setActiveTouchbar (const juce::String& name)
{
    // Takes all bars of the name out first, then puts them back in order. As each goes to the
    // front of the chain, the last match ends nearest the window, and other active bars stay
    // flagged behind it.
    for (auto* bar : bars)
        if (bar->getName() == name)
            bar->deactivate();

    for (auto* bar : bars)
        if (bar->getName() == name)
            bar->activate();
}

juce::String TouchbarManager::getActiveTouchbar() const
{
    // Several bars may stay flagged; the one the window offers first is the one shown.
    const Touchbar* nearest = nullptr;
    int nearestIndex = std::numeric_limits<int>::max();

    if (auto* window = headless::Window::of (peer, false))
    {
        const auto chain = window->getChain();

        for (auto* bar : bars)
        {
            const auto index = chain.indexOf (bar->getDelegate());

            // A smaller index is nearer the window: with flagged bars at 2 and 1, the one at 1 is
            // reported. A bar outside the chain has index -1 and is passed over.
            if (bar->isActive() && index >= 0 && index < nearestIndex)
            {
                nearest = bar;
                nearestIndex = index;
            }
        }
    }

    if (nearest != nullptr)
        return nearest->getName();

    for (auto* bar : bars)
        if (bar->isActive())
            return bar->getName();

    return {};
}

void TouchbarManager::clear()
{
    bars.clear();
}

// Searches top-level bars only; a pop-over's bar is kept by its parent bar and is not found here.
Touchbar* TouchbarManager::findTouchbar (const juce::String& name) const
{
    for (auto* bar : bars)
        if (bar->getName() == name)
            return bar;

    return nullptr;
}

} // namespace maquillage

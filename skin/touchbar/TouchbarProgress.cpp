#include "skin/touchbar/TouchbarProgress.h"

#include "skin/tree/GuiActionManager.h"

namespace maquillage
{

TouchbarProgress::TouchbarProgress (const juce::String& initialTitle)
{
    setTitle (initialTitle);
    action = [] (headless::Control& sender) { buttonClicked (sender); };
    imagePosition = imageLeft;
    sendActionOnMask = 2;
}

TouchbarProgress::~TouchbarProgress()
{
    progressProxy.detach();
}

void TouchbarProgress::setLayoutComponent (LayoutComponent* node)
{
    if (layoutComponent.set (node))
        progressProxy.attach (node, this);
}

void TouchbarProgress::setProgressValue (double value)
{
    if (value == progressValue)
        return;

    progressValue = value;

    if (indicator != nullptr)
    {
        indicator->doubleValue = value * 100.0;
        indicator->setNeedsDisplay();
        ++indicatorUpdates;
    }
}

void TouchbarProgress::setIndicator (std::unique_ptr<QkProgressIndicator> newIndicator)
{
    indicator = std::move (newIndicator);
    frameChanged();
}

void TouchbarProgress::frameChanged()
{
    if (indicator != nullptr && !getFrame().isEmpty())
        indicator->setFrame (getFrame().withZeroOrigin().reduced (kIndicatorInset));
}

void TouchbarProgress::buttonClicked (headless::Control& sender)
{
    auto* button = dynamic_cast<TouchbarProgress*> (&sender);
    auto* node = button != nullptr ? button->getLayoutComponent() : nullptr;
    auto* actions = GuiActionManager::getInstance();

    if (node == nullptr || actions == nullptr)
        return;

    actions->leftMouseDown (node);
    button->highlighted = true;
}

void TouchbarProgress::draw (juce::Graphics& g)
{
    headless::Button::draw (g);

    if (indicator == nullptr || indicator->hidden)
        return;

    const auto area = indicator->getFrame().toNearestInt();
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    g.setOrigin (area.getPosition());
    indicator->draw (g);
}

} // namespace maquillage

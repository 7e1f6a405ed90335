/*
 * Runs the single component inspector. Selecting a tree row calls highlight() and hands the
 * component to the bounds editor, whose changes call highlight() again. The body is not owned and
 * is tracked by a pointer that turns null on deletion; a newly initialised layout replaces it, but
 * the tree follows only when refresh() runs.
 */
#include "skin/tools/DeveloperComponents.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tools/DeveloperWindow.h"

namespace maquillage
{

SingletonSlot<DeveloperComponents> DeveloperComponents::slot;

DeveloperComponents::Highlighter::Highlighter()
{
    setInterceptsMouseClicks (false, false);
}

void DeveloperComponents::Highlighter::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffff0000));
    g.drawRect (getLocalBounds(), 2);
}

DeveloperComponents* DeveloperComponents::getInstance()
{
    // Later calls return here, so the tab is added once for each inspector made.
    if (auto* existing = slot.get())
        return existing;

    auto* made = slot.getOrMake ([] { return new DeveloperComponents(); });

    if (made != nullptr)
        if (auto* window = DeveloperWindow::getInstance())
            window->getTabs().addTab ("Components", juce::Colour (0xffd3d3d3), made, false);

    return made;
}

void DeveloperComponents::deleteInstance()
{
    delete slot.release();
}

DeveloperComponents::DeveloperComponents() : LayoutManagerListener (true)
{
    if (auto* manager = LayoutManager::getInstance())
        body = manager->getBodyComponent();

    for (auto* button : {&refreshButton, &copyBoundsButton, &hideHighlightButton})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->setLookAndFeel (&lookAndFeel);
    }

    addAndMakeVisible (tree);
    tree.setLookAndFeel (&lookAndFeel);
    refresh();
    // resized() uses the bounds editor without a null check, so the inspector must not be given a
    // size before this point.
    boundsEditor = std::make_unique<ComponentBoundsEditor> (*this);
    addAndMakeVisible (*boundsEditor);
}

DeveloperComponents::~DeveloperComponents()
{
    // The tree does not own its root row and must let go of it before rootItem is deleted.
    tree.setRootItem (nullptr);
    tree.setLookAndFeel (nullptr);

    for (auto* button : {&refreshButton, &copyBoundsButton, &hideHighlightButton})
        button->setLookAndFeel (nullptr);

    slot.forget (this);
}

void DeveloperComponents::refresh()
{
    // Detach, delete, rebuild, attach: in this order the tree never points at a deleted row.
    tree.setRootItem (nullptr);
    rootItem.reset();

    if (auto* node = dynamic_cast<LayoutComponent*> (body.getComponent()))
        rootItem = std::make_unique<ComponentTreeViewItem> (*this, *node);

    tree.setRootItem (rootItem.get());
}

void DeveloperComponents::highlight (juce::Component* component)
{
    auto* root = body.getComponent();

    if (root == nullptr || component == nullptr)
        return;

    highlighter = std::make_unique<Highlighter>();
    // The frame is a child of the body, so the area is converted to body coordinates: a 40 x 20
    // component at 10, 5 in a panel at 100, 50 is framed at 110, 55.
    highlighter->setBounds (root->getLocalArea (component, component->getLocalBounds()));
    root->addAndMakeVisible (*highlighter);
}

void DeveloperComponents::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffd3d3d3));
}

void DeveloperComponents::resized()
{
    refreshButton.setBounds (0, 0, 100, 20);
    copyBoundsButton.setBounds (105, 0, 100, 20);
    hideHighlightButton.setBounds (210, 0, 100, 20);
    // At a height of 400 the tree spans 20 to 290 and the bounds editor takes the remaining 110.
    tree.setBounds (0, 20, getWidth(), getHeight() - 130);
    boundsEditor->setBounds (0, getHeight() - 110, getWidth(), 110);
}

void DeveloperComponents::buttonClicked (juce::Button* button)
{
    // Copying takes the text of the rows, not the component's current bounds. Hiding deletes the
    // frame, and the next highlight() makes a new one.
    if (button == &refreshButton)
        refresh();
    else if (button == &copyBoundsButton)
        juce::SystemClipboard::copyTextToClipboard (boundsEditor->getBoundsText());
    else if (button == &hideHighlightButton)
        highlighter.reset();
}

void DeveloperComponents::layoutInitializationComplete (LayoutManager* manager)
{
    // A null manager leaves the previous body in place.
    if (manager != nullptr)
        body = manager->getBodyComponent();
}

} // namespace maquillage

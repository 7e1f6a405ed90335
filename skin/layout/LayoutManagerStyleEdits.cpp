// The layout manager's style edits at run time: class queries, changing a style class for every node that
// uses it, and applying or revoking a set of attributes given as an XML element.

#include "skin/layout/LayoutManager.h"

#include "skin/layout/SkinDocumentParser.h"
#include "skin/tree/HighlightClasses.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{
namespace style_edits
{
    bool isElsewhereForStyles()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && !manager->isThisTheMessageThread();
    }

    std::unique_ptr<juce::XmlElement> parseQuietly (const juce::String& xmlText)
    {
        juce::String error;
        return xmlText.isEmpty() ? nullptr : SkinDocumentParser::parse (xmlText, error);
    }
} // namespace style_edits

bool LayoutManager::hasClass (const juce::String& name, const juce::String& className)
{
    return answerOnMessageThread<bool> (
        [this, name, className]
        {
            auto found = componentsByName.find (name);

            if (found == componentsByName.end() || found->second.isEmpty())
                return false;

            auto* node = found->second.getFirst();
            return node->getBehaviour() != nullptr && node->describedStyle.classes.contains (className);
        },
        false);
}

void LayoutManager::editStyleClass (const juce::String& className, const juce::String& propertyName,
                                    const juce::String& value)
{
    if (postClosureIfElsewhere ([this, className, propertyName, value]
                                { editStyleClass (className, propertyName, value); }))
        return;

    LayoutComponentStyle style;
    style.applyClassAttribute (className, styleClasses, true);
    // The record names the classes it inherits from, never itself: merged under its own name, it would
    // move itself behind the classes that follow it.
    style.classes.removeString (className, false);

    // An unsupported name is reported by the style and changes nothing: the nodes are restyled as they were.
    style.setProperty (propertyName, value);
    applyEditedStyleClass (className, style, nullptr);
}

void LayoutManager::applyEditedStyleClass (const juce::String& className, const LayoutComponentStyle& style,
                                           LayoutComponent* start)
{
    if (start == nullptr)
    {
        if (auto record = styleClasses.find (className); record != styleClasses.end())
            record->second = style;

        start = body.get();

        if (start == nullptr)
            return;
    }

    for (int i = 0; i < start->getNumLayoutChildren(); ++i)
    {
        auto* child = dynamic_cast<LayoutComponent*> (start->getLayoutChild (i));

        if (child == nullptr)
            continue;

        // Children first, so that a node is restyled after every node below it.
        applyEditedStyleClass (className, style, child);

        if (!child->describedStyle.classes.contains (className))
            continue;

        auto& described = child->describedStyle;
        const auto classes = described.classes;
        described.reset (false);
        described.classes.clear();
        described.applyClassList (classes, styleClasses, true);

        if (auto* behaviour = child->getBehaviour())
            behaviour->applyStyle (described, currentSource, true);

        updateLayoutOf (findParentLayoutComponent (child), false, false, false, 0);
    }
}

void LayoutManager::addAttributes (const juce::String& id, const juce::String& xmlText)
{
    auto element = style_edits::parseQuietly (xmlText);

    if (element == nullptr)
        return;

    for (auto* node : getComponentsById (id))
    {
        node->readActionAttributes (*element);

        // The texts just read enter the address maps, so that the node shows its new addresses.
        registerAgainKeepingOrder (node);
        addClass (id, element->getStringAttribute ("class"), true, false);

        if (element->hasAttribute ("dropHighlightClass"))
            setDropHighlightClass (node, element->getStringAttribute ("dropHighlightClass"));
    }

    resolveAliases();
}

void LayoutManager::removeAttributes (const juce::String& id, const juce::String& xmlText)
{
    auto element = style_edits::parseQuietly (xmlText);

    if (element == nullptr)
        return;

    for (auto* node : getComponentsById (id))
    {
        removeClass (id, element->getStringAttribute ("class"), true, false);

        // The addresses leave the maps before the node forgets them: entries the node no longer names
        // would outlive it.
        if (element->hasAttribute ("controlAddress") || element->hasAttribute ("controlAddressIn"))
        {
            removeListFromLookupMap (aliasTranslator, node, node->getControlAddresses(),
                                     componentsByAddressIn);
            removeListFromLookupMap (aliasTranslator, node, node->getControlAddresses(), componentsByAliasIn);
        }

        node->clearActionAttributes (*element);
    }
}

void LayoutManager::setDropHighlightClass (LayoutComponent* node, const juce::String& classText)
{
    if (node == nullptr)
        return;

    if (style_edits::isElsewhereForStyles())
    {
        postClosure ([this, safe = juce::Component::SafePointer<LayoutComponent> (node), classText]
                     { setDropHighlightClass (safe.getComponent(), classText); });
        return;
    }

    // Only a node that accepts drops has drop-highlight painters to take the style.
    applyDropHighlightClass (*node, classText, currentSource, styleClasses);
}

} // namespace maquillage

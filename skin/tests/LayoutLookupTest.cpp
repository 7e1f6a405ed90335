/*
 * Tests the static helpers of LayoutManager on maps and lists that the tests own, without loading
 * a skin. Nodes are filed under an id or address text, and addresses that are still aliases wait
 * in a map of their own until an AliasRegistry can translate them. The maps hold plain pointers to
 * nodes on the stack, so they own nothing. The last test covers path lookup, text trimming and the
 * search for a parent node.
 */
#include "skin/tests/support/LayoutTrees.h"

#include "program/AliasRegistry.h"

#include <gtest/gtest.h>

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using Map = LayoutManager::LookupMap<LayoutComponent>;

namespace
{
// A text that does not parse is reported as a failure, but the test goes on with the address as it
// was left.
control::ControlAddress address (const char* text)
{
    control::ControlAddress parsed;
    EXPECT_TRUE (parsed.parse (text)) << text;
    return parsed;
}

// The callback answers the same text for any address, as the tests need only the alias table.
torvane_program::AliasRegistry makeRegistry()
{
    return torvane_program::AliasRegistry ([] (const control::ControlAddress&)
                                           { return juce::String ("[nil]"); });
}
} // namespace

TEST (LayoutLookup, UnfilledKeysRegisterNothingAndRemovalTakesEveryOccurrence)
{
    LayoutComponent node;
    Map byId;

    // A text that still contains a template key is not a usable id yet, and filing it would make
    // it findable under its braces.
    LayoutManager::addToLookupMap (&node, "pad{{index}}", byId);
    LayoutManager::addToLookupMap (&node, "", byId);
    EXPECT_TRUE (byId.empty());

    maquillage::TemplatedString id ("pad{{index}}");
    juce::StringPairArray arguments;
    arguments.set ("index", "3");
    // Filling index with 3 turns the text into pad3, which can be registered.
    id.setArguments (arguments);
    LayoutManager::addToLookupMap (&node, id.getText(), byId);
    LayoutManager::addToLookupMap (&node, id.getText(), byId);
    // Adding does not look for duplicates, so the same node stands in the list twice.
    ASSERT_EQ (byId["pad3"].size(), 2);

    // Without a registry and with the last argument false the key is taken literally. One call
    // removes both entries.
    LayoutManager::removeFromLookupMap<LayoutComponent> (nullptr, &node, "pad3", byId, false);
    EXPECT_TRUE (byId.empty()) << "the emptied key is erased";
}

TEST (LayoutLookup, AliasesMoveToTheirAddressesOnceTheTranslatorKnowsThem)
{
    auto registry = makeRegistry();
    const auto pad = address ("@ctl[0x1][0x2][][0x21]");
    // From here on the alias and the pad address name the same control.
    registry.addAlias ("fam(Pad)[0x1].State", pad);

    LayoutComponent aliased, earlier, unknown;
    juce::StringArray aliasedList ({"fam(Pad)[0x1].State"});
    Map addresses, aliases;

    // This text already is an address, so the node goes straight into the address map and is there
    // before the alias moves.
    LayoutManager::addToAddressMaps (&earlier, pad.toString(), addresses, aliases);
    LayoutManager::addListToAddressMaps (&aliased, aliasedList, addresses, aliases);
    LayoutManager::addToAddressMaps (&unknown, " fam(Nothing).State ", addresses, aliases);
    LayoutManager::addListToAddressMaps (&unknown, juce::StringArray ("{{unfilled}}"), addresses, aliases);
    // Two aliases wait, the pad and the unknown one. The unfilled template was not filed.
    ASSERT_EQ (aliases.size(), 2u);

    // The callback runs for moved nodes and lets the owner of an address list replace the alias
    // there, so that list and map keep agreeing.
    LayoutManager::reResolveAliases (
        registry, aliases, addresses,
        [&] (LayoutComponent& node, const juce::String& alias, const juce::String& text)
        {
            if (&node == &aliased)
                LayoutManager::rewriteAddressList (aliasedList, alias, text);
        });

    const auto& list = addresses[pad.toString()];
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0], &aliased) << "the alias's nodes come first";
    EXPECT_EQ (list[1], &earlier);
    EXPECT_EQ (aliasedList, juce::StringArray (pad.toString()));
    ASSERT_EQ (aliases.size(), 1u);
    EXPECT_EQ (aliases.begin()->first, "fam(Nothing).State")
        << "an unknown alias stays under its trimmed text";

    // The node is now filed under the address, so removing it by its alias works only because the
    // registry translates the key first.
    LayoutManager::removeFromLookupMap<LayoutComponent> (&registry, &aliased, "fam(Pad)[0x1].State",
                                                         addresses, true);
    EXPECT_EQ (addresses[pad.toString()].size(), 1) << "removal with translations reaches the address";
}

TEST (LayoutLookup, TheAddressListRuleAddsWhenNothingMatched)
{
    juce::StringArray list ({"a", "@x"});
    // The alias b is not in the list but the address @x is, so nothing is added twice.
    LayoutManager::rewriteAddressList (list, "b", "@x");
    EXPECT_EQ (list, juce::StringArray ("a", "@x"));
    // Neither b nor @y is present, so the address is appended at the end.
    LayoutManager::rewriteAddressList (list, "b", "@y");
    EXPECT_EQ (list, juce::StringArray ("a", "@x", "@y"));
}

TEST (LayoutLookup, DocumentUtilities)
{
    auto document = juce::parseXML ("<application><head/><body><block/></body></application>");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (LayoutManager::getChildByPath (document.get(), "body"), document->getChildByName ("body"));
    EXPECT_NE (LayoutManager::getChildByPath (document.get(), "body/block"), nullptr);
    // The path is relative to the given element, so an empty step from a leading or trailing slash
    // matches no child.
    EXPECT_EQ (LayoutManager::getChildByPath (document.get(), "/body"), nullptr);
    EXPECT_EQ (LayoutManager::getChildByPath (document.get(), "body/"), nullptr);
    EXPECT_EQ (LayoutManager::getChildByPath (nullptr, "body"), nullptr);

    EXPECT_EQ (LayoutManager::trimLayoutText ("\n\t  Play \r\n"), "Play");
    // Only the space is removed: form feed and vertical tab do not count as white space for layout
    // text.
    EXPECT_EQ (LayoutManager::trimLayoutText ("\fPlay\v "), "\fPlay\v");

    skin_testing::LayoutTree tree;
    auto* root = tree.node (nullptr, {});
    // A plain component between the two nodes must be passed over in the search upwards.
    juce::Component between;
    root->addAndMakeVisible (between);
    LayoutComponent leaf;
    between.addAndMakeVisible (leaf);
    EXPECT_EQ (LayoutManager::findParentLayoutComponent (&leaf), root);
    // The search starts at the parent, so a node never finds itself.
    EXPECT_EQ (LayoutManager::findParentLayoutComponent (root), nullptr);
}

/*
 * Checks that feature flags can be read both as members and by name through isEnabled(), and that
 * the two agree. The cases cover a default-built object, the shared product table and copies whose
 * flags change later.
 */
#include "settings/ProductFeatures.h"

#include <gtest/gtest.h>

TEST (ProductFeatures, LooksFlagsUpByTheirExactName)
{
    const ProductFeatures defaults;
    EXPECT_TRUE (defaults.isEnabled ("ToolDock"));
    EXPECT_FALSE (defaults.isEnabled ("PluginSupport"));
    EXPECT_FALSE (defaults.isEnabled ("Selkirt"));
    // Case counts: "ToolDock" is on by default, yet this spelling finds nothing. An unknown or
    // empty name answers false, just like a flag that is off.
    EXPECT_FALSE (defaults.isEnabled ("tooldock"));
    EXPECT_FALSE (defaults.isEnabled (""));
    EXPECT_FALSE (defaults.isEnabled ("NoSuchFeature"));
}

TEST (ProductFeatures, TheProductTableSetsThisProductsValues)
{
    const auto& table = getProductFeatures();
    EXPECT_TRUE (table.torvaneSpec && table.isEnabled ("TorvaneSpec"));
    EXPECT_TRUE (table.selkirt && table.isEnabled ("Selkirt"));
    EXPECT_TRUE (table.speedFactor && table.isEnabled ("SpeedFactor"));
    EXPECT_FALSE (table.torvaneAudioFx || table.isEnabled ("TorvaneAudioFx"));
    EXPECT_FALSE (table.audioPluginSpec);
    EXPECT_FALSE (table.cordelRequirements);
    EXPECT_TRUE (table.embedAudioPlugin);
    EXPECT_FALSE (table.videoScreenSharing || table.isEnabled ("VideoScreenSharing"))
        << "no frame sharing here";
}

TEST (ProductFeatures, ACopyAnswersFromItsOwnFlags)
{
    ProductFeatures original;
    ProductFeatures copy (original);
    // Changed after the copy was made: a name lookup still tied to the original's members would
    // answer false for the copy.
    copy.drumming = true;
    EXPECT_TRUE (copy.isEnabled ("Drumming"));
    EXPECT_FALSE (original.isEnabled ("Drumming"));

    ProductFeatures assigned;
    assigned = copy;
    copy.drumming = false;
    EXPECT_TRUE (assigned.isEnabled ("Drumming"));
    EXPECT_FALSE (copy.isEnabled ("Drumming"));
}

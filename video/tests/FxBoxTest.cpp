/*
 * Drives a video::FxBox by hand and watches what it passes to its planes, with a recording target
 * in place of a real plane. Setters mark a model as changed, and update() turns those marks into
 * setFxModel calls on the plane the model is aimed at. The time is an argument of update(), so the
 * tests step through refresh periods without waiting. A test that looks at one step in isolation
 * first runs an update and clears the recorded calls, or clears the model's change marks, because
 * the set-up leaves changes of its own behind.
 */
#include "video/fx/FxBox.h"

#include "video/fx/FxTarget.h"

#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace fx_box_test
{

/** A target that records what the box hands it. */
struct RecordingTarget final : video::FxTarget
{
    // One hand-over. The struct is filled by position from the arguments of setFxModel, so the
    // fields must keep that order: two swapped flags would still compile.
    struct Call
    {
        int index;
        // An address, not a copy, so that a test can tell the box's own model from the neutral one
        // by identity. It is valid while the box lives.
        video::FxModel* model;
        bool shader, parameters, clocks, audio;
    };

    void setFxModel (int index, video::FxModel& model, bool shader, bool parameters, bool clocks,
                     bool audio) override
    {
        calls.push_back ({index, &model, shader, parameters, clocks, audio});
    }

    // In order of arrival. Tests clear it between steps, so an index counts from the last clear.
    std::vector<Call> calls;
};

} // namespace fx_box_test

using fx_box_test::RecordingTarget;

TEST (FxBoxTest, AnUpdateRightAfterConstructionAppliesNothing)
{
    video::FxBox box;
    RecordingTarget plane;
    // The second argument is the number that setTarget() later aims a model at.
    box.registerTarget (&plane, 0);
    EXPECT_FALSE (box.update (0.0));
    EXPECT_TRUE (plane.calls.empty());
    EXPECT_FALSE (box.isRefreshRunning());
}

// Two planes are involved in one change: the old one must lose the effect in the same update in
// which the new one gets it, otherwise the effect would show on both.
TEST (FxBoxTest, ReAimingAnEnabledModelNeutralisesTheOldPlaneAndAppliesItToTheNewOne)
{
    video::FxBox box;
    RecordingTarget plane0, plane2;
    box.registerTarget (&plane0, 0);
    box.registerTarget (&plane2, 2);
    box.setShaderUri (3, "halvorn_fx_stripes/");
    box.setTarget (3, 0);
    box.setEnabled (3, true);
    box.update (0.0);
    // ASSERT instead of EXPECT, since the next lines index into the vector and must not run when
    // it is empty.
    ASSERT_EQ (plane0.calls.size(), 1u);
    EXPECT_EQ (plane0.calls[0].index, 3);
    EXPECT_EQ (plane0.calls[0].model, box.getModel (3));
    EXPECT_TRUE (plane0.calls[0].shader);

    box.setTarget (3, 2);
    box.update (0.0);
    // The second call on plane 0 comes from the re-aiming: it keeps index 3 but carries the
    // neutral model.
    ASSERT_EQ (plane0.calls.size(), 2u);
    EXPECT_EQ (plane0.calls[1].index, 3);
    EXPECT_EQ (plane0.calls[1].model, &box.getNeutralModel());
    ASSERT_EQ (plane2.calls.size(), 1u);
    EXPECT_EQ (plane2.calls[0].model, box.getModel (3));
    // -1 means that no old plane is waiting to be neutralised. A number left here would name plane
    // 0 as the plane still to be cleared.
    EXPECT_EQ (box.getModel (3)->getPreviousTarget(), -1);

    box.update (0.0); // nothing changed since
    EXPECT_EQ (plane0.calls.size(), 2u);
    EXPECT_EQ (plane2.calls.size(), 1u);

    plane2.setEnabled (false); // a switched-off plane gets the neutral model
    // The intensity change gives the update something to hand over for model 3.
    box.setIntensity (3, 0.5);
    box.update (0.0);
    ASSERT_EQ (plane2.calls.size(), 2u);
    EXPECT_EQ (plane2.calls[1].model, &box.getNeutralModel());
}

// The models that are on go {2}, {2, 5}, {5}, {} through the test, and the refresh must run for
// each set but the last.
TEST (FxBoxTest, TheRefreshRunsWhileAnyModelIsOnAndOutOfRangeIndexesAreIgnored)
{
    video::FxBox box;
    box.setEnabled (2, true);
    EXPECT_TRUE (box.isRefreshRunning());
    box.setEnabled (5, true);
    box.setEnabled (2, false);
    EXPECT_TRUE (box.isRefreshRunning());
    // With one model left on, a bare counter lowered by these two calls would go from 1 to -1.
    // Ignoring the indexes keeps the refresh running for model 5.
    box.setEnabled (9, false);
    box.setEnabled (-1, false);
    EXPECT_TRUE (box.isRefreshRunning());
    box.setEnabled (5, false);
    EXPECT_FALSE (box.isRefreshRunning());
    EXPECT_EQ (box.getModel (9), nullptr);
    // No expectation follows these two: they need only return without touching a model out of
    // range.
    box.setShaderUri (9, "halvorn_fx_stripes/");
    box.setTarget (-1, 0);
}

TEST (FxBoxTest, RefreshingATargetReAppliesItsModelsWithEveryFlagAndKeepsWhetherTheyAreOn)
{
    video::FxBox box;
    RecordingTarget plane;
    box.registerTarget (&plane, 0);
    box.setShaderUri (0, "halvorn_fx_stripes/?clock=true");
    box.setTarget (0, 0);
    box.setEnabled (0, true);
    // Model 1 has neither a URI nor the on state, yet being aimed at plane 0 is enough for it to
    // be handed over again.
    box.setTarget (1, 0);
    box.setTarget (4, 1); // aimed elsewhere
    box.update (0.0);
    plane.calls.clear();

    box.refreshTarget (0);
    box.update (0.0);
    // Models 0 and 1. Model 4 is aimed at 1 and must not turn up here.
    ASSERT_EQ (plane.calls.size(), 2u);
    for (const auto& call : plane.calls)
    {
        EXPECT_TRUE (call.shader && call.parameters && call.audio);
        EXPECT_EQ (call.clocks, call.index == 0); // only the clocked one
    }
    // The refresh marks changes but must not switch anything: model 1 was off before and stays
    // off.
    EXPECT_TRUE (box.getModel (0)->isEnabled());
    EXPECT_FALSE (box.getModel (1)->isEnabled());
}

// A clock change comes often, so the mark is set just for models whose shader uses it, while the
// value itself reaches the others too.
TEST (FxBoxTest, ClockChangesOnlyMarkModelsWhoseUriAsksForTheClock)
{
    video::FxBox box;
    box.setShaderUri (0, "halvorn_fx_stripes/?clock=true");
    box.setShaderUri (1, "halvorn_fx_stripes/");
    for (int i : {0, 1})
        box.getModel (i)->setAllChanged (false);
    // The setters above have marked both models, hence the clearing before this call: a mark seen
    // afterwards can come from the clocks alone.
    box.setClocks (0.25, 0.5);
    EXPECT_TRUE (box.getModel (0)->areClocksChanged());
    EXPECT_FALSE (box.getModel (1)->areClocksChanged());
    // Model 1 is unmarked but holds the new value.
    EXPECT_EQ (box.getModel (1)->getBarClock (false), 0.25);

    box.getModel (0)->setAllChanged (false);
    box.setTarget (0, 2);
    box.getModel (0)->setAllChanged (false);
    // Model 0 is aimed at 2, so clocks meant for target 1 pass it by; the same values for target 2
    // mark it.
    box.setClocksForTarget (1, false, 0.75, 1.0);
    EXPECT_FALSE (box.getModel (0)->areClocksChanged());
    box.setClocksForTarget (2, false, 0.75, 1.0);
    EXPECT_TRUE (box.getModel (0)->areClocksChanged());
}

TEST (FxBoxTest, APositionPastTheListGivesTheIdentityOnceAndAChangedListIsFollowedAtTheNextUpdate)
{
    // The registry is one instance for the whole process, so the list is emptied at the start and
    // again at the end to keep other tests apart from this one.
    auto* list = dynamic_cast<maquillage::DataSource*> (
        maquillage::DataSourceRegistry::getInstance().getDataSource (video::FxBox::kEffectList));
    ASSERT_NE (list, nullptr);
    list->clear();
    video::FxBox box;
    auto& model = *box.getModel (0);
    model.setAllChanged (false);
    box.selectFx (0, 5);
    EXPECT_EQ (model.getShaderUri (false), "halvorn_fx_identity/");
    EXPECT_TRUE (model.isShaderChanged());
    model.setAllChanged (false);
    // The same position gives the same URI again, which must not count as a change.
    box.selectFx (0, 5);
    EXPECT_FALSE (model.hasChanges());

    box.selectFx (1, 0);
    box.update (0.0); // takes the notice of the box's construction
    juce::PropertySet item;
    item.setValue ("shaderUri", "halvorn_fx_mirror/");
    // The item is in the list from here on, but the box has had no notice of it. The test gives
    // the notice itself through dataSourceChanged().
    list->addItem (item, false);
    box.update (0.0);
    EXPECT_EQ (box.getModel (1)->getShaderUri (false), "halvorn_fx_identity/"); // not told yet
    box.dataSourceChanged (list);
    box.update (0.0);
    // Model 1 was set to position 0, which was past the end of the empty list and now holds the
    // mirror.
    EXPECT_EQ (box.getModel (1)->getShaderUri (false), "halvorn_fx_mirror/");
    EXPECT_EQ (box.getModel (2)->getShaderUri (false), ""); // no list position: left alone

    // A URI given by name is no list position: the picture control stays when the list changes.
    box.setShaderUri (0, "halvorn_fx_picturecontrol");
    // Model 0 once had position 5. Were that still remembered, the one-item list would turn it
    // back into the identity.
    box.dataSourceChanged (list);
    box.update (0.0);
    EXPECT_EQ (box.getModel (0)->getShaderUri (false), "halvorn_fx_picturecontrol");
    list->clear();
}

TEST (FxBoxTest, WhileAModelIsOnTheUpdatesReHandEveryAimedModelOncePerRefreshPeriodAndNeverWhenAllAreOff)
{
    video::FxBox box;
    RecordingTarget plane;
    box.registerTarget (&plane, 0);
    box.setTarget (3, 0);
    box.setEnabled (3, true);
    box.update (1000.0); // the switch-on's own changes
    plane.calls.clear();

    struct Step
    {
        double at;
        bool reHanded;
    };
    // The first update after a switch-on starts the period; a re-hand starts the next one.
    const Step steps[] = {{1039.0, false}, {1040.0, true}, {1041.0, false}, {1079.0, false},
                          {1085.0, true},  {5000.0, true}, {5000.0, false}};

    for (const auto& step : steps)
    {
        box.update (step.at);
        EXPECT_EQ (!plane.calls.empty(), step.reHanded) << "at " << step.at;
        if (!plane.calls.empty())
        {
            EXPECT_EQ (plane.calls.front().index, 3) << "at " << step.at;
            EXPECT_EQ (plane.calls.front().model, box.getModel (3)) << "at " << step.at;
        }
        plane.calls.clear();
    }

    box.setEnabled (3, false);
    box.update (6000.0); // the switch-off's own changes
    plane.calls.clear();
    // 6040 is a full period after the switch-off, when a refresh still running would show.
    for (const double at : {6040.0, 9000.0})
    {
        box.update (at);
        EXPECT_TRUE (plane.calls.empty()) << "at " << at;
    }

    box.setEnabled (3, true);
    // This update starts a new period, so 9041 is the first time at which a refresh is due.
    box.update (9001.0);
    plane.calls.clear();
    box.update (9041.0);
    EXPECT_FALSE (plane.calls.empty()) << "a new switch-on brings the refresh back";
}

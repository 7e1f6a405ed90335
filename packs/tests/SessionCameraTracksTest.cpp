/*
 * Checks that tearing down a Session leaves the camera tracks in the library. CameraListVideo
 * registers a data source with one device when the Session's video object is made, which leads to
 * a row in sampleTracks, and cameraTracks reads such rows back. Resetting the Session unregisters
 * that source again, and the same row must still be there.
 */
#include "engine/session/DataSourceRegistrar.h"
#include "engine/session/Session.h"
#include "engine/session/Video.h"
#include "engine/session/VideoFactory.h"
#include "packs/tests/support/SessionTestRig.h"
#include "datasources/DataSourceRegistry.h"

#include <gtest/gtest.h>

namespace session_camera_test
{

/** A video object that owns the camera list, as the render side does: registered at its construction,
    deleted with it. */
class CameraListVideo final : public torvane_engine::Video
{
public:
    CameraListVideo()
    {
        juce::PropertySet item;
        item.setValue ("default", "Cam");
        cameras.addItem (item, false);
        maquillage::DataSourceRegistry::getInstance().registerDataSource (&cameras, false);
    }

    ~CameraListVideo() override
    {
        // This body runs before the cameras member is destroyed, so the registry lets go of the
        // pointer while the source still exists.
        maquillage::DataSourceRegistry::getInstance().unregisterDataSource (&cameras);
    }

    juce::Image extractImage (const juce::File&, double) override { return {}; }

private:
    maquillage::DataSource cameras{"data://video/devices", 0, 0};
};

// Joins name and path of each row, so one comparison checks both along with the number of rows.
juce::StringArray cameraTracks()
{
    juce::StringArray names;
    juce::NamedValueSet where;
    where.set ("videoCategoryId", -1);
    for (const auto& row :
         samples::Collection::getInstance()->getDatabase()->selectItems ("sampleTracks", where))
        names.add (row->values["name"].toString() + "=" + row->values["filePath"].toString());
    return names;
}

TEST (SessionCameraTracks, QuittingKeepsTheCameraTracks)
{
    session_test::SessionWorld world ({"Selkirt"});
    // Set before build(), so that the Session made there gets this video object.
    torvane_engine::VideoFactory::setFactory ([] (control::Controllable&)
                                              { return std::make_unique<CameraListVideo>(); });
    world.build();
    ASSERT_NE (torvane_engine::DataSourceRegistrar::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (cameraTracks(), juce::StringArray ({"Cam=device://1"}));

    // The video object's camera list goes with the Session: that is no unplugged camera.
    world.session.reset();
    EXPECT_EQ (torvane_engine::DataSourceRegistrar::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (cameraTracks(), juce::StringArray ({"Cam=device://1"}));
}

} // namespace session_camera_test

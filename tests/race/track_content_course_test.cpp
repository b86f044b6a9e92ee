// The small course of the content tools (the one the end-to-end runs race on) builds into a
// complete river without any message.
#include <gtest/gtest.h>

#include "tools/course_content/course_content.h"
#include "track_course_fixture.h"

namespace qn::test {
namespace {

class TrackContentCourseTest : public TrackCourseFixture {};

TEST_F(TrackContentCourseTest, TheToolsTestCourseGeneratesCompletely) {
    ASSERT_TRUE(course::buildTestCourse((root_ / "scenes").string(), "Minicourse", 300));
    writeText("GUI/race.properties", "mainScene=type:Scene3D, width:240, height:320\n");
    spec_.name = "Minicourse";
    makeCanvas();
    ::testing::internal::CaptureStderr();
    bool ok = generate();
    std::string messages = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << messages;
    EXPECT_EQ(messages, "");
    RiverTrack& t = *track_;
    EXPECT_EQ(t.n, 300);
    EXPECT_GT(t.viewDepth, 0);
    EXPECT_LT(t.markers[0], t.markers[11]);
    EXPECT_EQ(t.furniture.banners.size(), 12u);
    EXPECT_EQ(t.furniture.animals.size(), 18u);
    EXPECT_NE(t.skyPicture, nullptr);
    // The kayak's start is on the water, and the first frame decorates the banks.
    Vector3D p = t.centreLine[static_cast<size_t>(t.markers[0] + 1)];
    Vector3D normal;
    Object3D* hit = t.groundBelow(p, normal);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, L"flow");
    t.updateWindow(viewerAt(t.markers[0] + 1, true));
    EXPECT_FALSE(t.furniture.decorations.empty());
}

} // namespace
} // namespace qn::test

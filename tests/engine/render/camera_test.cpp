/*
 * Checks the camera's conversions between world and screen, and the choice of the main camera. The
 * fixture's scene holds the screen size that the conversions depend on, and its helper places a
 * camera on a new object. Expected positions come from plain trigonometry or from converting there
 * and back, so a change of axis, unit or depth convention shows up as a wrong number.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"

namespace dabble {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    scene.GetLog().ClearSinks();
    // A portrait screen with its centre at (270, 480), which the expected values below rely on.
    scene.GetScreen() = {540, 960};
  }
  Camera& MakeCamera(glm::vec3 position, glm::quat rotation) {
    SceneObject& object = scene.CreateObject("Camera");
    object.GetTransform().SetPositionAndRotation(position, rotation);
    return object.AddComponent<Camera>();
  }
  Scene scene;
};

TEST_F(CameraTest, CentreOfScreenLooksAlongForward) {
  // The quaternion takes w first, so this is no rotation and the camera looks along +Z.
  Camera& camera = MakeCamera({0, 0, -10}, glm::quat(1, 0, 0, 0));
  const glm::vec3 screen = camera.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(screen.x, 270.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 480.0f, 1e-3f);
  // Screen z is the distance along the view axis in world units, here 0 - (-10) = 10, not a
  // normalised depth.
  EXPECT_NEAR(screen.z, 10.0f, 1e-5f);
  // Left-handed: +X is to the right of the screen, +Y up.
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 270.0f);
  EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, 480.0f);
  // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
  const float top = 10.0f * std::tan(glm::radians(30.0f));
  // With a 60 degree field of view, top is 10 * tan 30 = 5.77, which lands on the upper edge at y
  // = 960.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 0}).y, 960.0f, 1e-2f);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
  struct Case {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
  };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, 60},
      {{3, 2, -5}, {20, -35, 0}, 45},
      {{-1, 7, 4}, {60, 170, 10}, 90},
  };
  // x and y are pixels and z is the depth in front of the camera; the set includes two opposite
  // corners of the screen.
  const glm::vec3 screens[] = {{0, 0, 0.5f}, {540, 960, 3}, {100, 700, 20}, {270, 480, 0.3f}};
  for (const Case& c : cases) {
    Camera& camera = MakeCamera(c.position, Euler(c.euler));
    camera.fieldOfView = c.fov;
    for (const glm::vec3& s : screens) {
      const glm::vec3 world = camera.ScreenToWorldPoint(s);
      const glm::vec3 back = camera.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, s.x, 2e-3f) << c.fov;
      EXPECT_NEAR(back.y, s.y, 2e-3f) << c.fov;
      EXPECT_NEAR(back.z, s.z, 1e-4f) << c.fov;

      const Ray ray = camera.ScreenPointToRay({s.x, s.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The ray passes through the world point at that screen position.
      const glm::vec3 toWorld = world - ray.origin;
      // For a unit direction the length of the cross product is the point's distance from the
      // ray's line, so zero means the ray hits it.
      EXPECT_NEAR(glm::length(glm::cross(toWorld, ray.direction)), 0.0f, 1e-3f);
      EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
    }
  }
}

TEST_F(CameraTest, ANarrowerScreenThanTheMinimumAspectKeepsTheViewsWidth) {
  Camera& camera = MakeCamera({0, 0, -10}, glm::quat(1, 0, 0, 0));
  camera.minAspect = 540.0f / 960.0f;
  // The half width of the view at depth 10 on the reference shape.
  const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * camera.minAspect;
  struct Case {
    Screen screen;
    bool widened;
  };
  // The minimum is 0.5625. 1080 / 2400 = 0.45 is narrower, so the vertical angle grows from 60 to
  // about 71.6 degrees; 960 / 540 = 1.78 is wider and leaves it alone.
  const Case cases[] = {{{540, 960}, false}, {{1080, 2400}, true}, {{960, 540}, false}};
  for (const Case& c : cases) {
    scene.GetScreen() = c.screen;
    EXPECT_EQ(camera.VerticalFieldOfView() > 60.0f + 1e-3f, c.widened) << c.screen.height;
    if (c.widened) {
      // The point at the reference view's right edge is still at the right edge of the screen.
      EXPECT_NEAR(camera.WorldToScreenPoint({halfWidth, 0, 0}).x, c.screen.width, 1e-2f);
      const glm::vec3 back = camera.ScreenToWorldPoint({c.screen.width, 0, 10});
      EXPECT_NEAR(back.x, halfWidth, 1e-3f);
    } else {
      EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(), 60.0f);
    }
  }
}

TEST_F(CameraTest, MainIsTheEnabledCameraOfLowestDepth) {
  EXPECT_EQ(Camera::Main(scene), nullptr);
  Camera& a = MakeCamera({}, glm::quat(1, 0, 0, 0));
  Camera& b = MakeCamera({}, glm::quat(1, 0, 0, 0));
  // Both depths are equal here, and the camera created first wins the tie.
  EXPECT_EQ(Camera::Main(scene), &a);
  b.depth = -1;
  EXPECT_EQ(Camera::Main(scene), &b);
  b.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(scene), &a);
  // Leaves only b, whose object is still inactive, so there is no main camera. The reference a
  // dangles from here on.
  scene.DestroyNow(&a.Owner());
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

}  // namespace
}  // namespace dabble

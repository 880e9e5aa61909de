/*
 * Gives drawing tests an engine, a headless presentation and helpers that build scenes and read
 * pixels. Tests create objects, draw through PixelAt and then look at more points of that same
 * frame with PixelOfFrame. The layout's scaler and screen size are shared by all tests, so they
 * are set again around each one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"

namespace drawing_test {

struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
};

// Compares channel by channel, so the default lets red, green and blue each be off by 3, enough
// for rounding in blends.
inline ::testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 3) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << actual.r << "," << actual.g << "," << actual.b
                                       << ") is not near (" << expected.r << "," << expected.g << "," << expected.b
                                       << ")";
}

// A scene drawn headless at 540 × 960; pixel coordinates are screenshot coordinates
// (origin top-left).
class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RectLayout::SetScaler({});
    presentation = engine::Presentation::CreateHeadless(540, 960);
    ASSERT_NE(presentation->EnsureRenderer(), nullptr);
  }

  void TearDown() override {
    // The presentation goes before the engine whose scene it draws; the member order at the end of
    // the class gives the same order.
    presentation.reset();
    engine::RectLayout::SetScreenSize(540, 960);
  }

  // A camera that shows 100 screen pixels per world unit at 540 × 960.
  engine::Camera* MakeCamera(engine::Color background = {0.0f, 0.0f, 0.0f, 1.0f}) {
    auto* object = engine::GameObject::Create("Main Camera");
    object->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = object->AddComponent<engine::Camera>();
    // This is half the view's height in units: 960 pixels over 2 × 4.8 units make 100 pixels a
    // unit.
    camera->orthographicSize = 4.8f;
    camera->backgroundColor = background;
    return camera;
  }

  static engine::GameObject* MakeUI(const std::string& name, engine::GameObject* parent = nullptr) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().isRect = true;
    return object;
  }

  static void Stretch(engine::GameObject* object) {
    object->transform().rect.anchorMin = {0.0f, 0.0f};
    object->transform().rect.anchorMax = {1.0f, 1.0f};
    object->transform().rect.sizeDelta = {0.0f, 0.0f};
  }

  Pixel PixelAt(int x, int y) {
    presentation->DrawFrame();
    return PixelOfFrame(x, y);
  }

  Pixel PixelOfFrame(int x, int y) {
    // The surface belongs to the caller and is freed below. Nothing is drawn here, so a change to
    // the scene shows only after another DrawFrame.
    SDL_Surface* frame = presentation->ReadFrame();
    EXPECT_NE(frame, nullptr);
    if (!frame) return {};
    // Rows are pitch bytes apart and pixels 4 bytes, red first; x and y must lie inside the frame.
    const Uint8* pixel = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
    Pixel result{pixel[0], pixel[1], pixel[2]};
    SDL_FreeSurface(frame);
    return result;
  }

  engine::Engine engine;
  std::unique_ptr<engine::Presentation> presentation;
};

}  // namespace drawing_test

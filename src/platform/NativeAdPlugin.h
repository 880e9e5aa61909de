#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace platform {

// The desktop stand-in of the native-ad plug-in. The game calls it by method name with
// plain arguments, as through a bridge to a platform object, and it answers by text
// messages, by method name, to the ads controller's object (messageTarget), delivered on
// the main thread on a later frame:
//
//   "onSetGAID" ()                        -> OnGetGAID (advertising id), OnGetIDFV (vendor id)
//   "initializePlugin" (adUnit, height)   -> prepares loads for that ad unit
//   "loadNativeAd" ()                     -> after the load delay: OnGetNativeAd (ad JSON)
//                                            when filled, then OnCompleLoadNativeAd "true"/"false"
//   "showNativeAd" (id, x, y, layout)     -> draws ad id centred at screen point (x, y);
//                                            OnNativeAdRevenue (impression JSON)
//   "removeUsedNativeAd" (id)             -> removes ad id from the screen and frees it
//   "showCollapseAd" (id, bait)           -> draws ad id in the banner's place with a close
//                                            button; OnNativeAdRevenue; OnCollapseAdClose
//                                            when it is closed
//   "removeUsedCollapseAd" ()             -> removes the collapsible ad; OnCollapseAdClose
//
// A call with the wrong arguments or an unknown method is logged and changes nothing.
class NativeAdPlugin : public engine::Component {
  ENGINE_COMPONENT(NativeAdPlugin, engine::Component)

 public:
  using Argument = std::variant<bool, int, float, std::string>;

  static constexpr const char* kClassName = "com.velmoran.nativeadplugin.NativeAdPlugin";
  static constexpr const char* kObjectName = "NativeAdPlugin";
  static constexpr const char* kDefaultMessageTarget = "AdsController";
  static constexpr const char* kCollapseCloseName = "collapseAdCloseButton";
  static constexpr int kSortingOrder = 31000;

  // The object the answers go to.
  std::string messageTarget = kDefaultMessageTarget;

  // Makes a plug-in object on a persistent object of its own.
  static NativeAdPlugin* Create(std::string messageTarget = kDefaultMessageTarget);

  template <typename... Args>
  bool Call(std::string_view method, Args&&... args) {
    return CallWith(method, {ToArgument(std::forward<Args>(args))...});
  }
  // True when the call was accepted.
  bool CallWith(std::string_view method, const std::vector<Argument>& arguments);

  int loadedCount() const { return static_cast<int>(loaded_.size()); }
  bool IsOnScreen(int id) const;
  bool collapseShowing() const { return collapse_.has_value(); }
  std::optional<int> collapseId() const;
  // The closes the collapsible ad's close button does (also a script's click).
  void CloseCollapse();
  // Where a native ad on screen is (window pixels, origin bottom-left); nothing if it is not up.
  std::optional<engine::Vec2> ScreenCentreOf(int id) const;

  void Awake() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  struct NativeAd {
    nlohmann::json data;
    engine::Ref<engine::GameObject> view;
  };
  struct Collapse {
    int id = 0;
    bool bait = false;
    engine::Ref<engine::GameObject> view;
  };

  template <typename T>
  static Argument ToArgument(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) {
      return Argument(std::in_place_type<bool>, value);
    } else if constexpr (std::is_integral_v<Plain>) {
      return Argument(std::in_place_type<int>, static_cast<int>(value));
    } else if constexpr (std::is_floating_point_v<Plain>) {
      return Argument(std::in_place_type<float>, static_cast<float>(value));
    } else {
      return Argument(std::in_place_type<std::string>, std::string(value));
    }
  }

  void BuildCanvas();
  void Post(const char* method, const std::string& text) const;
  bool Refuse(std::string_view method, const std::vector<Argument>& arguments, const char* expected) const;
  void SetGaid();
  void InitializePlugin(const std::string& adUnit, int screenHeight);
  void LoadNativeAd();
  void FinishLoad();
  void ShowNativeAd(int id, float x, float y, const std::string& layout);
  void RemoveUsedNativeAd(int id);
  void ShowCollapseAd(int id, bool bait);
  void RemoveUsedCollapseAd();
  nlohmann::json MakeAd();
  std::string RevenueJson(const std::string& placement) const;
  engine::GameObject* MakeAdView(const char* name, const nlohmann::json& ad, engine::Vec2 size);
  bool ShowsTestAds() const;

  bool initialized_ = false;
  std::string adUnit_;
  int screenHeight_ = 0;
  std::vector<double> loadsInFlight_;
  std::map<int, NativeAd> loaded_;
  std::optional<Collapse> collapse_;
  int nextId_ = 1;
  engine::Ref<engine::GameObject> canvas_;
};

}  // namespace platform

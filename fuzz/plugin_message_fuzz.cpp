// Feeds arbitrary messages from the game's Android plug-ins (native ads, their revenue,
// the collapsible ad, device ids) to the ads controller: the first line names the method,
// the rest is the text. Nothing may crash, and a native ad taken in keeps the plug-in's
// handle exactly, so that releasing it can never release another ad.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/AdsController.h"

namespace {

struct World {
  engine::Engine engine;
  AdsController* ads = nullptr;
};

World& TheWorld() {
  static World* world = [] {
    engine::Log::SetObserver([](engine::Log::Level, std::string_view) {});
    engine::Log::SetDebugEnabled(false);
    auto* made = new World();
    made->ads = engine::GameObject::Create("AdsController")->AddComponent<AdsController>();
    return made;
  }();
  return *world;
}

// The id of a native-ad message that holds one within the range of an int.
bool ExpectedId(const std::string& text, long long& id) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("id") || !json["id"].is_number_integer()) return false;
  if (json["id"].is_number_unsigned()) {
    auto value = json["id"].get<unsigned long long>();
    if (value > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
    id = static_cast<long long>(value);
    return true;
  }
  id = json["id"].get<long long>();
  return id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t end = input.find('\n');
  std::string method(input.substr(0, end));
  std::string text(end == std::string_view::npos ? std::string_view() : input.substr(end + 1));

  AdsController& ads = *world.ads;
  ads.native.nativeAdDatas.clear();
  ads.ReceiveMessage(method, text);
  ads.StopAllCoroutines();

  long long id = 0;
  if (method == "OnGetNativeAd" && !ads.native.nativeAdDatas.empty()) {
    if (!ExpectedId(text, id) || ads.native.nativeAdDatas.back().id != id) std::abort();
  }
  return 0;
}

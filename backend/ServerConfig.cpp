#include "backend/ServerConfig.h"

#include "backend/Log.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace backend {
namespace {

// Deeper values are refused so that printing them back stays well within the stack.
constexpr int kMaxDepth = 64;

std::map<std::string, std::string> ReadValues(const nlohmann::json& values)
{
    std::map<std::string, std::string> read;
    if (!values.is_object()) {
        Log()->error("config: \"values\" is not an object, serving no values");
        return read;
    }
    for (const auto& [key, value] : values.items()) {
        read[key] = value.is_string()
                        ? value.get<std::string>()
                        : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return read;
}

} // namespace

ServerConfig ServerConfig::Parse(std::string_view text)
{
    bool tooDeep = false;
    auto watchDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), watchDepth, false);
    ServerConfig config;
    if (tooDeep) {
        Log()->error("config: nested deeper than {} levels, using the defaults", kMaxDepth);
        return config;
    }
    if (root.is_discarded()) {
        Log()->error("config: not valid JSON, using the defaults");
        return config;
    }
    if (!root.is_object()) {
        Log()->error("config: not a JSON object, using the defaults");
        return config;
    }
    if (auto values = root.find("values"); values != root.end()) {
        config.values = ReadValues(*values);
    } else {
        Log()->error("config: no \"values\" object, serving no values");
    }
    if (auto geo = root.find("geo"); geo != root.end()) {
        config.geo = GeoTable::FromJson(*geo);
    }
    return config;
}

ServerConfig ServerConfig::Load(const std::string& path)
{
    if (path.empty()) {
        return ServerConfig();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log()->error("config: cannot read {}, using the defaults", path);
        return ServerConfig();
    }
    std::ostringstream text;
    text << file.rdbuf();
    Log()->info("config: reading {}", path);
    return Parse(text.str());
}

} // namespace backend

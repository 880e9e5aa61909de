/*
 * Writes the policy as a JSON object through VisitFields, so a field listed there needs no code
 * here.
 */
#include "services/AdConfigParam.h"

#include <nlohmann/json.hpp>

namespace {

struct AdConfigParamWriter {
  nlohmann::json& out;
  template <typename T>
  void operator()(const char* name, const T& value) {
    out[name] = value;
  }
};

}  // namespace

void to_json(nlohmann::json& json, const AdConfigParam& policy) {
  json = nlohmann::json::object();
  AdConfigParamWriter writer{json};
  // The cast is needed because VisitFields takes a mutable policy; the writer only reads it.
  VisitFields(const_cast<AdConfigParam&>(policy), writer);
}

/*
 * Finds a language name from an override or, failing that, from the process environment. Current
 * picks the source and FromLocale does the translation: it cuts off the language code, looks it up
 * in a fixed table and, for Chinese, reads the script from what follows the code. Only the
 * override is shared state, and a mutex guards it.
 */
#include "platform/SystemLanguage.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> language;
};

State& TheState() {
  static State state;
  return state;
}

// ISO 639 codes of the languages the system can name.
const std::map<std::string, std::string>& LanguagesByCode() {
  // Several codes may share a name: "iw" and "in" are the older codes for Hebrew and Indonesian,
  // and "nb", "nn" and "no" all give Norwegian.
  static const std::map<std::string, std::string> languages{
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
      {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
      {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
      {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
      {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
      {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
      {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"sr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
      {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"},       {"hi", "Hindi"},
  };
  return languages;
}

// Chinese is named by its script: Taiwan, Hong Kong, Macau and an explicit "Hant" write the
// traditional one, mainland China, Singapore and "Hans" the simplified one.
std::string ChineseOf(const std::string& rest) {
  for (const char* traditional : {"TW", "HK", "MO", "Hant"}) {
    if (rest.find(traditional) != std::string::npos) return "ChineseTraditional";
  }
  for (const char* simplified : {"CN", "SG", "Hans"}) {
    if (rest.find(simplified) != std::string::npos) return "ChineseSimplified";
  }
  return "Chinese";
}

}  // namespace

std::string SystemLanguage::FromLocale(const std::string& locale) {
  // "pt_BR.UTF-8" is cut at index 2 and leaves "pt". Without a separator end is npos and the whole
  // name is the code, so "C" becomes "c", which the table lacks.
  std::size_t end = locale.find_first_of("_-.@");
  std::string code = locale.substr(0, end);
  for (char& c : code) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  auto found = LanguagesByCode().find(code);
  if (found == LanguagesByCode().end()) return kUnknown;
  // substr throws when it starts at npos, so a bare "zh" needs the empty string instead.
  if (found->second == "Chinese") return ChineseOf(end == std::string::npos ? std::string() : locale.substr(end));
  return found->second;
}

std::string SystemLanguage::Current() {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // An override is returned as it stands, without a lookup in the table.
    if (state.language) return *state.language;
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first one with a value decides, even if its language
    // is unknown: LC_ALL=C with LANG=de_DE.UTF-8 gives "Unknown".
    if (value && *value) return FromLocale(value);
  }
  return kUnknown;
}

void SystemLanguage::SetOverride(std::optional<std::string> language) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.language = std::move(language);
}

}  // namespace platform

/*
 * Checks a group of instances pairwise by rotating through their URLs: each index takes a turn as
 * the place of sign-in and as the target of refused writes, while its neighbours play the other
 * roles. CheckSharedUser follows one token and one document across instances; CheckRefusals sends
 * the table from Refusals() and rereads the document after each entry. Both append readable lines
 * to one shared list of failures and carry on where they can, so a single run reports as much as
 * possible.
 */
#include "InstanceChecks.h"

#include "BackendUser.h"

#include <functional>

namespace backend_load {
namespace {

// Body and headers are functions because they depend on uids and tokens that exist only after
// sign-in.
struct Refusal {
  const char* name;
  int status;
  std::function<std::string(const BackendUser& victim)> body;
  std::function<httplib::Headers(const BackendUser& victim, const BackendUser& other)> headers;
};

// Each entry spoils one thing and keeps the rest valid, so the expected status can be put down to
// that one thing.
std::vector<Refusal> Refusals() {
  auto intruding = [](const BackendUser& victim) { return victim.DocumentWithScore(99).dump(); };
  auto victimsToken = [](const BackendUser& victim, const BackendUser&) { return victim.Bearer(); };
  return {
      {"another user's token", 403, intruding,
       [](const BackendUser&, const BackendUser& other) { return other.Bearer(); }},
      {"no token", 401, intruding, [](const BackendUser&, const BackendUser&) { return httplib::Headers{}; }},
      {"forged token", 401, intruding,
       [](const BackendUser&, const BackendUser&) {
         return httplib::Headers{{"Authorization", "Bearer " + std::string(64, 'a')}};
       }},
      {"token of another scheme", 401, intruding,
       [](const BackendUser& victim, const BackendUser&) {
         // The token itself is the victim's real one; only the scheme is wrong.
         return httplib::Headers{{"Authorization", "Basic " + victim.Token()}};
       }},
      {"body over 64 KiB", 413,
       [](const BackendUser& victim) {
         nlohmann::json document = victim.DocumentWithScore(99);
         // 70 * 1024 is 71680 characters, past the 65536 of 64 KiB before the other fields are
         // added.
         document["displayName"] = std::string(70 * 1024, 'x');
         return document.dump();
       },
       victimsToken},
      {"not JSON", 400, [](const BackendUser&) { return std::string("{\"uid\": "); }, victimsToken},
      {"uid of someone else in the body", 400,
       [](const BackendUser& victim) {
         nlohmann::json document = victim.DocumentWithScore(99);
         // Path and token still belong to the victim, so only the uid inside the body disagrees.
         document["uid"] = "someone";
         return document.dump();
       },
       victimsToken},
  };
}

// Wraps past the end: with three URLs, index 2 + 1 gives the first again, and with one URL all
// roles fall on it. The list must not be empty, as the modulo would divide by zero; the loop in
// CheckAcrossInstances never gets here with an empty one.
std::string At(const std::vector<std::string>& urls, std::size_t index) { return urls[index % urls.size()]; }

// Signs in through instance `index`, writes through the next one with that token, and
// reads the document back from every instance.
void CheckSharedUser(const std::vector<std::string>& urls, std::size_t index, std::vector<std::string>& failures) {
  BackendUser issuedHere(At(urls, index));
  if (!issuedHere.SignIn()) {
    failures.push_back("sign-in on " + At(urls, index) + " failed");
    return;
  }
  BackendUser elsewhere(At(urls, index + 1));
  elsewhere.SignInAs(issuedHere);
  const nlohmann::json document = elsewhere.DocumentWithScore(static_cast<int>(40 + index));
  // A failed write is noted without returning, so the events and the read-back are still tried.
  const int written = elsewhere.PutDocument(document).status;
  if (written != 200) {
    failures.push_back("a token of " + At(urls, index) + " writing on " + At(urls, index + 1) + ": status " +
                       std::to_string(written));
  }
  const int posted = elsewhere.PostEvents({{"events", {{{"name", "level_start"}, {"params", {{"level", 1}}}}}}}).status;
  if (posted != 200) {
    failures.push_back("a token of " + At(urls, index) + " sending events to " + At(urls, index + 1) + ": status " +
                       std::to_string(posted));
  }
  for (const std::string& url : urls) {
    // An empty optional is unequal to any document, so a failed read is reported here too.
    if (BackendUser(url).GetDocument(issuedHere.Uid()) != document) {
      failures.push_back(url + " does not read back the document written on " + At(urls, index + 1));
    }
  }
}

// Every refusal sent to instance `index`, with users signed in on the others; the victim's
// document, read through another instance, stays as it was.
void CheckRefusals(const std::vector<std::string>& urls, std::size_t index, std::vector<std::string>& failures) {
  BackendUser victim(At(urls, index + 1));
  // With two instances, index + 2 wraps back to the instance under test.
  BackendUser other(At(urls, index + 2));
  if (!victim.SignIn() || !other.SignIn()) {
    failures.push_back("sign-in for the refusals on " + At(urls, index) + " failed");
    return;
  }
  // Score 42 differs from the 99 in the refused bodies, so one that got stored would show in the
  // comparison.
  const nlohmann::json original = victim.DocumentWithScore(42);
  if (victim.PutDocument(original).status != 200) {
    failures.push_back("the victim's own write on " + At(urls, index + 1) + " failed");
    return;
  }
  // Never signs in: its requests carry only the headers that the table entry supplies.
  BackendUser attacker(At(urls, index));
  for (const Refusal& refusal : Refusals()) {
    const Answer answer = attacker.PutRaw(victim.Uid(), refusal.body(victim), refusal.headers(victim, other));
    if (answer.status != refusal.status) {
      failures.push_back(At(urls, index) + ", " + refusal.name + ": status " + std::to_string(answer.status) +
                         ", not " + std::to_string(refusal.status));
    }
    // Compared even when the status was right, since a refusal that stores the body anyway must
    // also fail. The original is not written again between entries.
    if (victim.GetDocument(victim.Uid()) != original) {
      failures.push_back(At(urls, index) + ", " + refusal.name + ": the stored document changed");
    }
  }
}

}  // namespace

std::vector<std::string> CheckAcrossInstances(const std::vector<std::string>& instanceUrls) {
  std::vector<std::string> failures;
  for (std::size_t index = 0; index < instanceUrls.size(); ++index) {
    CheckSharedUser(instanceUrls, index, failures);
    CheckRefusals(instanceUrls, index, failures);
  }
  return failures;
}

}  // namespace backend_load

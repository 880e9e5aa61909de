/*
 * Drives a timed write load in phases: sign in all clients, write from one thread per client, join
 * them, then read every client's document back. A further thread may run a fault command once
 * enough writes are acknowledged. The atomics acknowledged and writing link the writers to that
 * thread, and reportMutex guards the report fields they change while running. After the joins, Run
 * and CheckStored use the report without a lock.
 */
#include "WriteLoad.h"

#include "BackendUser.h"

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace backend_load {
namespace {

constexpr int kSignInTries = 20;
constexpr auto kFirstPause = std::chrono::milliseconds(10);
constexpr auto kLongestPause = std::chrono::milliseconds(500);

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first 200 characters of an answer, on one line.
std::string Excerpt(const std::string& body) {
  std::string text = body.substr(0, 200);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

// Used by a single writer thread during the load and read again only after the join, so its fields
// need no lock.
struct WriteLoad::Client {
  explicit Client(const std::string& url) : user(url) {}
  BackendUser user;
  int writes = 0;
  int lastAcknowledged = 0;  // the score of the last write answered with 200; 0: none
};

bool WriteLoadReport::Passed() const {
  // A requested fault must have run, exited with 0 and been followed by at least one acknowledged
  // write. Retried failures such as 503 do not count against the run, but checked must be above 0,
  // so a run that read nothing back cannot pass.
  const bool faultPassed = !faultAsked || (faultExitCode == 0 && acknowledgedAfterFault > 0);
  return failedSignIns == 0 && unfinished == 0 && unexpected == 0 && lost == 0 && different == 0 && checked > 0 &&
         faultPassed;
}

std::string WriteLoadReport::Summary() const {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "capy-load acknowledged=" << acknowledged << " unfinished=" << unfinished << " seconds=" << writeSeconds
      << " writes_per_s=" << (writeSeconds > 0 ? acknowledged / writeSeconds : 0.0)
      << " unavailable_503=" << unavailable << " connection_errors=" << connectionErrors
      << " bad_gateway=" << badGateway << " unexpected=" << unexpected << " checked=" << checked << " lost=" << lost
      << " different=" << different;
  if (faultAsked) {
    out << " fault_exit=" << faultExitCode << " fault_seconds=" << faultSeconds
        << " acknowledged_after_fault=" << acknowledgedAfterFault;
  }
  if (failedSignIns > 0) {
    out << " failed_sign_ins=" << failedSignIns;
  }
  if (!firstUnavailableText.empty()) {
    out << "\n  first 503: " << firstUnavailableText;
  }
  if (!firstUnexpectedText.empty()) {
    out << "\n  first unexpected answer: " << firstUnexpectedText;
  }
  return out.str();
}

WriteLoad::WriteLoad(WriteLoadOptions given) : options(std::move(given)) {
  // Settled before any thread starts and not changed later, so the fault thread reads it without
  // the lock.
  report.faultAsked = options.faultAfter >= 0 && !options.faultCommand.empty();
  if (options.checkUrls.empty()) {
    options.checkUrls.push_back(options.url);
  }
  clients.reserve(static_cast<std::size_t>(options.clients));
  for (int i = 0; i < options.clients; ++i) {
    clients.emplace_back(options.url);
    // The comparison adds 1 for the first clients until the remainder is used up: 10 writes among
    // 4 clients become 3, 3, 2 and 2.
    clients.back().writes = static_cast<int>(options.writes / options.clients + (i < options.writes % options.clients));
  }
}

// Defined here because the vector's destructor needs the complete Client, which the header only
// declares.
WriteLoad::~WriteLoad() = default;

bool WriteLoad::PastDeadline() const { return std::chrono::steady_clock::now() > deadline; }

WriteLoadReport WriteLoad::Run() {
  deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(options.deadlineSeconds));
  if (!SignInAll()) {
    return report;
  }
  const auto start = std::chrono::steady_clock::now();
  // Must be set before the fault thread starts, or that thread would find no writing going on and
  // leave at once.
  writing = true;
  std::thread fault([this] { RunFaultWhenDue(); });
  std::vector<std::thread> threads;
  // The threads hold references into the vector, so it must not grow while they run.
  for (Client& client : clients) {
    threads.emplace_back([this, &client] { WriteAll(client); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  report.writeSeconds = SecondsSince(start);
  // Cleared before the join, so a fault thread still waiting for its threshold gives up. A command
  // already running is waited for, but writeSeconds has been taken by then.
  writing = false;
  fault.join();
  report.acknowledged = acknowledged;
  if (report.faultExitCode >= 0) {
    report.acknowledgedAfterFault = report.acknowledged - acknowledgedWhenFaultEnded;
  }
  for (const std::string& url : options.checkUrls) {
    CheckStored(url);
  }
  return report;
}

bool WriteLoad::SignInAll() {
  for (Client& client : clients) {
    bool signedIn = false;
    // Clients sign in one after another, each with up to 20 tries and 500 ms after a failed one,
    // so about 10 s of pauses per client at most.
    for (int attempt = 0; attempt < kSignInTries && !signedIn && !PastDeadline(); ++attempt) {
      signedIn = client.user.SignIn();
      if (!signedIn) {
        std::this_thread::sleep_for(kLongestPause);
      }
    }
    report.failedSignIns += signedIn ? 0 : 1;
  }
  return report.failedSignIns == 0;
}

void WriteLoad::WriteAll(Client& client) {
  for (int score = 1; score <= client.writes; ++score) {
    if (!WriteUntilAcknowledged(client, score)) {
      std::lock_guard<std::mutex> lock(reportMutex);
      // Counts the write that failed and those after it: failing at score 7 of 10 gives 10 - 7 + 1
      // = 4.
      report.unfinished += client.writes - score + 1;
      return;
    }
    client.lastAcknowledged = score;
    ++acknowledged;
  }
}

// Retries what may pass (no answer, a 5xx of a store or an instance that is down) with a
// growing pause; a refusal of the write itself ends it.
bool WriteLoad::WriteUntilAcknowledged(Client& client, int score) {
  const nlohmann::json document = client.user.DocumentWithScore(score);
  auto pause = kFirstPause;
  while (!PastDeadline()) {
    // A retry sends the same document, so repeating a write that was stored but not answered
    // changes nothing.
    const Answer answer = client.user.PutDocument(document);
    if (answer.status == 200) {
      return true;
    }
    // Counts tries, not writes: a write that meets three 503s before its 200 adds 3.
    CountFailure(answer.status, answer.body);
    if (answer.status != 0 && answer.status != 502 && answer.status != 503 && answer.status != 504) {
      return false;
    }
    std::this_thread::sleep_for(pause);
    // The pauses run 10, 20, 40, 80, 160, 320 and then 500 ms, where doubling would give 640.
    pause = std::min(pause * 2, kLongestPause);
  }
  return false;
}

void WriteLoad::CountFailure(int status, const std::string& body) {
  std::lock_guard<std::mutex> lock(reportMutex);
  if (status == 0) {
    ++report.connectionErrors;
  } else if (status == 503) {
    ++report.unavailable;
    if (report.firstUnavailableText.empty()) {
      report.firstUnavailableText = Excerpt(body);
    }
  } else if (status == 502 || status == 504) {
    ++report.badGateway;
  } else {
    ++report.unexpected;
    if (report.firstUnexpectedText.empty()) {
      report.firstUnexpectedText = std::to_string(status) + " " + Excerpt(body);
    }
  }
}

void WriteLoad::RunFaultWhenDue() {
  if (!report.faultAsked) {
    return;
  }
  while (writing && acknowledged < options.faultAfter) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The writes ended first, so faultExitCode stays -1 and Passed() fails.
  if (!writing) {
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(options.faultCommand.c_str());
  // Taken before waiting for the lock, so writes acknowledged during that wait count as coming
  // after the fault.
  acknowledgedWhenFaultEnded = acknowledged;
  std::lock_guard<std::mutex> lock(reportMutex);
  report.faultSeconds = SecondsSince(start);
  // A command that did not exit normally, for instance one ended by a signal, gets 128, which
  // fails the run like any other nonzero code.
  report.faultExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void WriteLoad::CheckStored(const std::string& url) {
  BackendUser reader(url);
  for (const Client& client : clients) {
    ++report.checked;
    const std::optional<nlohmann::json> stored = reader.GetDocument(client.user.Uid());
    // With no write acknowledged nothing is expected, so only a document that is present counts,
    // as different.
    if (client.lastAcknowledged == 0) {
      report.different += stored ? 1 : 0;
      continue;
    }
    if (stored && *stored == client.user.DocumentWithScore(client.lastAcknowledged)) {
      continue;
    }
    // With 10 last acknowledged, a stored score of 9 is lost, while 10 under another name, or 11,
    // is different. GetDocument gives nothing for a failed read as well, so that lands in lost.
    const bool older = !stored || (stored->contains("score") && stored->at("score").is_number_integer() &&
                                   stored->at("score").get<int>() < client.lastAcknowledged);
    // The conditional yields the counter itself, not a copy, so the increment reaches the report.
    ++(older ? report.lost : report.different);
  }
}

}  // namespace backend_load

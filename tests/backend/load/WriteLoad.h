#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace backend_load {

class BackendUser;

struct WriteLoadOptions {
  std::string url;  // where the clients sign in and write: the balancer, or one instance
  int clients = 64;
  long writes = 100000;  // in all, shared out evenly among the clients
  // When as many writes have been acknowledged, faultCommand runs (once, in the
  // background, through the shell) while the clients go on writing.
  long faultAfter = -1;
  std::string faultCommand;
  // Where the stored documents are read back at the end; the url when empty.
  std::vector<std::string> checkUrls;
  double deadlineSeconds = 600;  // the whole run, sign-ins and checks included
};

// What a run counted. A write is acknowledged by a 200 only; every other outcome is
// retried (it is one of these counts) until the write is acknowledged or the deadline
// passes.
struct WriteLoadReport {
  long acknowledged = 0;
  long unfinished = 0;        // writes never acknowledged before the deadline
  long unavailable = 0;       // 503: the store is down
  long connectionErrors = 0;  // no answer: the connection could not be made or broke
  long badGateway = 0;        // 502 or 504 from the balancer: no instance answered
  long unexpected = 0;        // any other status: a fault, not retried
  std::string firstUnavailableText;
  std::string firstUnexpectedText;
  int failedSignIns = 0;
  double writeSeconds = 0;
  bool faultAsked = false;
  int faultExitCode = -1;  // of faultCommand; -1 when it did not run (the writes ended first)
  double faultSeconds = 0;
  long acknowledgedAfterFault = 0;
  // The read-back: per check URL, documents that are not the user's last acknowledged write.
  long lost = 0;       // an older write, or none, is stored
  long different = 0;  // something else is stored, or the read failed
  long checked = 0;

  bool Passed() const;
  std::string Summary() const;
};

// Many clients writing their own documents with a rising score, each remembering its last
// acknowledged write, then every stored document read back and compared with it.
class WriteLoad {
 public:
  explicit WriteLoad(WriteLoadOptions options);
  ~WriteLoad();

  WriteLoadReport Run();

 private:
  struct Client;

  bool SignInAll();
  void WriteAll(Client& client);
  bool WriteUntilAcknowledged(Client& client, int score);
  void CountFailure(int status, const std::string& body);
  void RunFaultWhenDue();
  void CheckStored(const std::string& url);
  bool PastDeadline() const;

  WriteLoadOptions options;
  std::vector<Client> clients;
  std::chrono::steady_clock::time_point deadline;
  std::atomic<long> acknowledged{0};
  std::atomic<bool> writing{false};
  long acknowledgedWhenFaultEnded = 0;
  std::mutex reportMutex;
  WriteLoadReport report;
};

}  // namespace backend_load

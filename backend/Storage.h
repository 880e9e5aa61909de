#pragma once

#include "backend/Document.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// One analytics event as sent by the game: a name and scalar parameters (text, integer,
// floating point or bool), kept with their JSON types.
struct AnalyticsEvent {
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object(); // in the order sent
};

struct StoredEvent {
    std::string uid;
    std::int64_t timeMs = 0; // Unix time in milliseconds when it was received
    AnalyticsEvent event;
};

// The backend's SQLite database: users (with only a hash of their token), documents of
// collection "data" and analytics events. One connection, serialised by a mutex; every
// statement is prepared once and bound, never assembled from input. Failures throw
// std::runtime_error.
//
// Document writes from many threads are committed in groups: a writer that finds no
// commit in progress writes every queued document in one transaction, while the others
// wait for theirs. Each call still returns only once its document is durable in the WAL.
class Storage {
public:
    explicit Storage(const std::string& path);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    void AddUser(const std::string& uid, const std::string& tokenHash);
    std::optional<std::string> UidForTokenHash(const std::string& tokenHash);

    void PutDocument(const Document& document);
    // Writes many documents in one transaction.
    void PutDocuments(const std::vector<Document>& documents);
    std::optional<Document> GetDocument(const std::string& uid);
    // The documents with the highest scores, highest first; equal scores by uid.
    std::vector<Document> TopDocuments(int limit);

    // Stores a batch of events in one transaction, all or none.
    void AddEvents(const std::string& uid, std::int64_t timeMs,
                   const std::vector<AnalyticsEvent>& events);
    std::vector<StoredEvent> EventsOf(const std::string& uid);

private:
    struct Connection;

    struct PendingWrite;

    void WriteDocumentLocked(const Document& document);
    void CommitGroup(const std::vector<PendingWrite*>& group);

    std::mutex mutex; // the connection

    std::mutex queueMutex; // the fields below
    std::condition_variable groupCommitted;
    std::vector<PendingWrite*> queuedWrites;
    bool committing = false;
    std::unique_ptr<Connection> connection;
};

} // namespace backend

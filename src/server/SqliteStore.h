#pragma once
// The store in one SQLite file inside a folder (write-ahead log, so a `worker` process on the
// same machine can share it). One connection behind a mutex: SQLite writes one at a time anyway.
#include <map>
#include <mutex>
#include <string>
#include "server/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStore : public Store {
public:
    static constexpr const char* kFileName = "leaderboard.sqlite";

    // Opens (creating) `folder`/leaderboard.sqlite; throws StoreError when it cannot.
    explicit SqliteStore(const std::string& folder);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Migrate() override;
    int64_t CreatePlayer(const std::string& publicId, const std::string& name,
                         const std::vector<uint8_t>& tokenHash) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& publicId) override;
    void RenamePlayer(int64_t playerId, const std::string& name) override;
    InsertOutcome InsertRun(const std::string& digest, int64_t playerId,
                            const std::vector<uint8_t>& replay) override;
    std::optional<RunRecord> FindRun(const std::string& digest) override;
    std::optional<std::vector<uint8_t>> FindReplay(const std::string& digest) override;
    std::optional<VerificationJob> ClaimJob(const std::string& workerId, int leaseSeconds) override;
    bool CompleteJob(int64_t runId, const std::string& workerId, RunStatus status,
                     const std::string& reason, const RunFigures& figures) override;
    void ReleaseJob(int64_t runId, const std::string& workerId) override;
    std::vector<BoardRow> BoardTop(const std::string& board, int offset, int limit) override;
    std::optional<int64_t> BoardRank(const std::string& board, int64_t playerId) override;
    StoreCounts Counts() override;

private:
    class Statement;
    Statement Prepare(const char* sql);
    void Execute(const char* sql);
    void UpsertBoardEntry(const std::string& board, bool keepFirst, int64_t playerId, int64_t runId,
                          const RunFigures& figures);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the SQL text's address
};

}  // namespace server

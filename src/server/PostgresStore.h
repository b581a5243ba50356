#pragma once
// The store in PostgreSQL, for any number of front and worker processes on many machines. A small
// pool of connections, each with the statements prepared once; jobs are claimed with
// FOR UPDATE SKIP LOCKED, so workers never wait on each other's rows; lease times are the
// database's clock, so machines' clocks need not agree.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>
#include "server/Store.h"

namespace server {

class PostgresStore : public Store {
public:
    // Connects `poolSize` times to `url` (postgresql://...); throws StoreError when it cannot.
    explicit PostgresStore(const std::string& url, int poolSize = 8);
    ~PostgresStore() override;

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
    // Runs `work` with a connection of the pool; a broken connection is replaced once.
    template <typename Work>
    auto WithConnection(Work&& work);
    std::unique_ptr<pqxx::connection> Connect();

    std::string url_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace server

#pragma once
// Everything the server keeps: players, submitted runs (the replay bytes and their verification
// job) and the board entries derived from verified runs. One interface, two databases: SQLite in a
// folder for one machine, PostgreSQL for many. Every statement is prepared; nothing is spliced in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct PlayerRecord {
    int64_t id = 0;
    std::string publicId;  // what clients send with their secret
    std::string name;
    std::vector<uint8_t> tokenHash;
};

enum class RunStatus { Pending, Verifying, Verified, Rejected };
const char* RunStatusName(RunStatus status);
RunStatus RunStatusFromName(const std::string& name);

// The figures of a verified run, as the server's own re-simulation found them.
struct RunFigures {
    std::string mode;
    int64_t seed = 0;
    std::string daily;  // YYYY-MM-DD or empty
    bool ranked = false;
    double survivalSeconds = 0;
    int level = 0;
    int kills = 0;
    std::string stateHash;
};

struct RunRecord {
    int64_t id = 0;
    std::string digest;
    int64_t playerId = 0;
    std::string playerName;
    RunStatus status = RunStatus::Pending;
    std::string reason;  // why it was rejected
    int attempts = 0;
    RunFigures figures;  // set once verified
};

// A claimed verification job: the run and its replay, held until the lease runs out.
struct VerificationJob {
    int64_t runId = 0;
    std::string digest;
    std::vector<uint8_t> replay;
    int attempts = 0;  // including this one
};

struct BoardRow {
    int64_t rank = 0;
    std::string playerId;
    std::string name;
    std::string digest;
    double survivalSeconds = 0;
    int level = 0;
    int kills = 0;
};

struct StoreCounts {
    int64_t players = 0, runs = 0, pending = 0, verifying = 0, verified = 0, rejected = 0;
    int64_t boardEntries = 0;
};

enum class InsertOutcome { Inserted, Duplicate };

class Store {
public:
    virtual ~Store() = default;

    // Creates the tables and indexes a fresh database lacks.
    virtual void Migrate() = 0;

    virtual int64_t CreatePlayer(const std::string& publicId, const std::string& name,
                                 const std::vector<uint8_t>& tokenHash) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& publicId) = 0;
    virtual void RenamePlayer(int64_t playerId, const std::string& name) = 0;

    // A run is stored once per digest; a second submission of the same bytes is a duplicate.
    virtual InsertOutcome InsertRun(const std::string& digest, int64_t playerId,
                                    const std::vector<uint8_t>& replay) = 0;
    virtual std::optional<RunRecord> FindRun(const std::string& digest) = 0;
    virtual std::optional<std::vector<uint8_t>> FindReplay(const std::string& digest) = 0;

    // Takes the oldest job that is pending, or whose lease ran out, for `leaseSeconds`.
    virtual std::optional<VerificationJob> ClaimJob(const std::string& workerId, int leaseSeconds) = 0;
    // Writes the result of a job this worker still holds, and the board entries of a verified
    // run, in one transaction. False when the lease was lost (another worker has the job, or the
    // result is already written): nothing is changed.
    virtual bool CompleteJob(int64_t runId, const std::string& workerId, RunStatus status,
                             const std::string& reason, const RunFigures& figures) = 0;

    // Gives back a job this worker holds without a result (its verifier could not run): pending
    // again, the attempt not counted.
    virtual void ReleaseJob(int64_t runId, const std::string& workerId) = 0;

    // The board's rows from `offset` (0 is the top), best first.
    virtual std::vector<BoardRow> BoardTop(const std::string& board, int offset, int limit) = 0;
    // The player's rank on the board (1 is the top), none when the player has no entry.
    virtual std::optional<int64_t> BoardRank(const std::string& board, int64_t playerId) = 0;

    virtual StoreCounts Counts() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a folder for SQLite.
std::unique_ptr<Store> OpenStore(const std::string& database);

// Board names: "daily:2027-01-02" for a day's ranked attempts, "mode:timed" for all time.
std::string DailyBoard(const std::string& date);
std::string ModeBoard(const std::string& mode);

}  // namespace server

/*
 * Keeps players, runs, the verification queue and the boards in PostgreSQL. Each public operation
 * borrows a connection from a fixed pool through WithConnection, runs one transaction of prepared
 * statements and copies the rows into plain records. A run is inserted as pending, claimed under a
 * lease by a worker, then completed or released; completing a verified run also updates the boards
 * in the same transaction. Database failures leave as StoreError.
 */
#include "server/PostgresStore.h"
#include <pqxx/pqxx>
#include <utility>
#include "server/StoreError.h"

namespace server {

namespace {

// Milliseconds since the epoch by the database's clock.
#define NOW_MS "(extract(epoch from clock_timestamp()) * 1000)::bigint"

// Each statement is IF NOT EXISTS, so it can run again, but it does not alter a table that exists:
// a new column needs its own ALTER. The unique digest is what stops duplicate replays, and the key
// (board, player_id) holds each player to one entry per board. The runs_queue index covers just
// unfinished runs, so claiming stays quick as finished ones pile up; board_order follows the
// boards' sort order.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id BIGSERIAL PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  token_hash BYTEA NOT NULL,
  created_ms BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
  id BIGSERIAL PRIMARY KEY,
  digest TEXT NOT NULL UNIQUE,
  player_id BIGINT NOT NULL REFERENCES players(id),
  replay BYTEA NOT NULL,
  submitted_ms BIGINT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  reason TEXT NOT NULL DEFAULT '',
  attempts INTEGER NOT NULL DEFAULT 0,
  lease_owner TEXT NOT NULL DEFAULT '',
  lease_expires_ms BIGINT NOT NULL DEFAULT 0,
  verified_ms BIGINT NOT NULL DEFAULT 0,
  mode TEXT NOT NULL DEFAULT '',
  seed BIGINT NOT NULL DEFAULT 0,
  daily TEXT NOT NULL DEFAULT '',
  ranked INTEGER NOT NULL DEFAULT 0,
  survival DOUBLE PRECISION NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 0,
  kills INTEGER NOT NULL DEFAULT 0,
  state_hash TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS runs_queue ON runs(id) WHERE status IN ('pending', 'verifying');
CREATE TABLE IF NOT EXISTS board_entries (
  board TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id),
  run_id BIGINT NOT NULL REFERENCES runs(id),
  survival DOUBLE PRECISION NOT NULL,
  level INTEGER NOT NULL,
  kills INTEGER NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS board_order ON board_entries(board, survival DESC, kills DESC, run_id);
)sql";

// Prepared on each connection under these names. The $ numbers follow the argument order of the
// calls below, and the selected columns are read by position, so a change here must be made there
// too. The ranking rule (survival, then kills, then the earlier run) is written out in
// board_keep_best, board_top and board_rank; the three must agree, or a player's rank would not
// fit the list.
const std::pair<const char*, const char*> kStatements[] = {
    {"create_player",
     "INSERT INTO players (public_id, name, token_hash, created_ms) VALUES ($1, $2, $3, " NOW_MS ") RETURNING id"},
    {"find_player", "SELECT id, public_id, name, token_hash FROM players WHERE public_id = $1"},
    {"rename_player", "UPDATE players SET name = $1 WHERE id = $2"},
    {"insert_run",
     "INSERT INTO runs (digest, player_id, replay, submitted_ms) VALUES ($1, $2, $3, " NOW_MS ") "
     "ON CONFLICT (digest) DO NOTHING RETURNING id"},
    {"find_run",
     "SELECT r.id, r.digest, r.player_id, p.name, r.status, r.reason, r.attempts, r.mode, r.seed, r.daily, "
     "r.ranked, r.survival, r.level, r.kills, r.state_hash FROM runs r JOIN players p ON p.id = r.player_id "
     "WHERE r.digest = $1"},
    {"find_replay", "SELECT replay FROM runs WHERE digest = $1"},
    {"claim_job",
     "UPDATE runs SET status = 'verifying', lease_owner = $1, lease_expires_ms = " NOW_MS " + $2::bigint * 1000, "
     "attempts = attempts + 1 WHERE id = (SELECT id FROM runs WHERE status IN ('pending', 'verifying') "
     "AND (status = 'pending' OR lease_expires_ms < " NOW_MS ") ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
     "RETURNING id, digest, replay, attempts"},
    {"complete_job",
     "UPDATE runs SET status = $1, reason = $2, verified_ms = " NOW_MS ", mode = $3, seed = $4, daily = $5, "
     "ranked = $6, survival = $7, level = $8, kills = $9, state_hash = $10, lease_owner = '' "
     "WHERE id = $11 AND status = 'verifying' AND lease_owner = $12 RETURNING player_id"},
    {"release_job",
     "UPDATE runs SET status = 'pending', lease_owner = '', lease_expires_ms = 0, attempts = attempts - 1 "
     "WHERE id = $1 AND status = 'verifying' AND lease_owner = $2"},
    {"board_keep_first",
     "INSERT INTO board_entries (board, player_id, run_id, survival, level, kills) VALUES ($1, $2, $3, $4, $5, $6) "
     "ON CONFLICT (board, player_id) DO UPDATE SET run_id = excluded.run_id, survival = excluded.survival, "
     "level = excluded.level, kills = excluded.kills WHERE excluded.run_id < board_entries.run_id"},
    {"board_keep_best",
     "INSERT INTO board_entries (board, player_id, run_id, survival, level, kills) VALUES ($1, $2, $3, $4, $5, $6) "
     "ON CONFLICT (board, player_id) DO UPDATE SET run_id = excluded.run_id, survival = excluded.survival, "
     "level = excluded.level, kills = excluded.kills WHERE excluded.survival > board_entries.survival "
     "OR (excluded.survival = board_entries.survival AND (excluded.kills > board_entries.kills "
     "OR (excluded.kills = board_entries.kills AND excluded.run_id < board_entries.run_id)))"},
    {"board_top",
     "SELECT p.public_id, p.name, r.digest, b.survival, b.level, b.kills FROM board_entries b "
     "JOIN players p ON p.id = b.player_id JOIN runs r ON r.id = b.run_id WHERE b.board = $1 "
     "ORDER BY b.survival DESC, b.kills DESC, b.run_id LIMIT $2 OFFSET $3"},
    {"board_rank",
     "SELECT (SELECT COUNT(*) FROM board_entries b WHERE b.board = m.board AND (b.survival > m.survival "
     "OR (b.survival = m.survival AND (b.kills > m.kills OR (b.kills = m.kills AND b.run_id < m.run_id))))) + 1 "
     "FROM board_entries m WHERE m.board = $1 AND m.player_id = $2"},
    {"counts",
     "SELECT (SELECT COUNT(*) FROM players), (SELECT COUNT(*) FROM runs), "
     "(SELECT COUNT(*) FROM runs WHERE status = 'pending'), (SELECT COUNT(*) FROM runs WHERE status = 'verifying'), "
     "(SELECT COUNT(*) FROM runs WHERE status = 'verified'), (SELECT COUNT(*) FROM runs WHERE status = 'rejected'), "
     "(SELECT COUNT(*) FROM board_entries)"},
};

// Wraps raw bytes as BYTEA, so zero bytes in a hash or replay are kept and not taken for the end
// of a text.
pqxx::binarystring Bytes(const std::vector<uint8_t>& bytes) {
    return pqxx::binarystring(bytes.data(), bytes.size());
}

// Copies the bytes out, as the result they come from is gone once the operation returns.
std::vector<uint8_t> Bytes(const pqxx::field& field) {
    const pqxx::binarystring bytes(field);
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

}  // namespace

// Opens all connections up front, so a wrong address fails here and not at the first request. The
// size caps the operations running at once and must be at least 1, or WithConnection would wait
// forever.
PostgresStore::PostgresStore(const std::string& url, int poolSize) : url_(url) {
    for (int i = 0; i < poolSize; ++i) idle_.push_back(Connect());
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<pqxx::connection> PostgresStore::Connect() {
    try {
        auto connection = std::make_unique<pqxx::connection>(url_);
        // Prepared statements belong to one connection, so a replacement has to prepare them
        // again; that is why reconnecting also goes through here.
        for (const auto& [name, sql] : kStatements) connection->prepare(name, sql);
        return connection;
    } catch (const std::exception& error) {
        throw StoreError(std::string("cannot connect to PostgreSQL: ") + error.what());
    }
}

// Lends a connection to work and returns its result, blocking while all are in use. Work may run
// twice, so it has to open its own transaction and keep no state from a first try. It must not
// call another store method: that would need a second connection while holding one, and a full
// pool would deadlock. Its return type is deduced, so it stays above its callers.
template <typename Work>
auto PostgresStore::WithConnection(Work&& work) {
    std::unique_ptr<pqxx::connection> connection;
    {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !idle_.empty(); });
        connection = std::move(idle_.back());
        idle_.pop_back();
    }
    // Returns the connection on each way out, exceptions included. It is declared after
    // connection, so it is destroyed first, while that pointer still exists.
    struct GiveBack {
        PostgresStore& store;
        std::unique_ptr<pqxx::connection>& connection;
        ~GiveBack() {
            std::lock_guard lock(store.mutex_);
            // The pointer may be null here after a failed reconnect. The empty slot goes back all
            // the same, so the pool does not shrink, and the next borrower tries to connect again.
            store.idle_.push_back(std::move(connection));
            store.released_.notify_one();
        }
    } giveBack{*this, connection};
    // At most two tries: a connection can have died while idle, for instance when the database
    // restarted, and a new one then usually works. A second break is reported.
    for (int attempt = 0;; ++attempt) {
        try {
            if (!connection) connection = Connect();
            // The result is built before giveBack runs, so the connection is still ours while rows
            // are read.
            return work(*connection);
        } catch (const pqxx::broken_connection& error) {
            connection.reset();
            if (attempt > 0) throw StoreError(std::string("PostgreSQL connection lost: ") + error.what());
        } catch (const StoreError&) {
            // Comes from Connect and already has its message, so it passes unchanged.
            throw;
        } catch (const pqxx::failure& error) {
            throw StoreError(std::string("PostgreSQL: ") + error.what());
        }
    }
}

void PostgresStore::Migrate() {
    WithConnection([](pqxx::connection& c) {
        pqxx::work tx(c);
        // Two processes starting together would race on CREATE ... IF NOT EXISTS.
        tx.exec("SELECT pg_advisory_xact_lock(2604)");
        // Runs under the lock taken above, which the transaction holds until it ends; a second
        // process waits and then finds the tables in place.
        tx.exec(kSchema);
        tx.commit();
    });
}

int64_t PostgresStore::CreatePlayer(const std::string& publicId, const std::string& name,
                                    const std::vector<uint8_t>& tokenHash) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work tx(c);
        // Expects exactly one row, the new id. A public id already in use breaks the unique
        // constraint and surfaces as a StoreError.
        const auto row = tx.exec_prepared1("create_player", publicId, name, Bytes(tokenHash));
        tx.commit();
        return row[0].as<int64_t>();
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& publicId) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<PlayerRecord> {
        // Lookups use a read-only transaction; with nothing to save, they end without a commit.
        pqxx::read_transaction tx(c);
        const auto result = tx.exec_prepared("find_player", publicId);
        if (result.empty()) return std::nullopt;
        const auto row = result[0];
        return PlayerRecord{row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(), Bytes(row[3])};
    });
}

void PostgresStore::RenamePlayer(int64_t playerId, const std::string& name) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work tx(c);
        tx.exec_prepared("rename_player", name, playerId);
        tx.commit();
    });
}

// Leaves the decision to the unique index: of two parallel inserts with the same digest one gets a
// row back, the other none. Checking first and inserting later would leave a gap between the two.
InsertOutcome PostgresStore::InsertRun(const std::string& digest, int64_t playerId,
                                       const std::vector<uint8_t>& replay) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work tx(c);
        const auto result = tx.exec_prepared("insert_run", digest, playerId, Bytes(replay));
        tx.commit();
        return result.empty() ? InsertOutcome::Duplicate : InsertOutcome::Inserted;
    });
}

// The name is joined from players at the time of the query, so a rename also shows on older runs.
std::optional<RunRecord> PostgresStore::FindRun(const std::string& digest) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<RunRecord> {
        pqxx::read_transaction tx(c);
        const auto result = tx.exec_prepared("find_run", digest);
        if (result.empty()) return std::nullopt;
        const auto row = result[0];
        RunRecord run;
        run.id = row[0].as<int64_t>();
        run.digest = row[1].as<std::string>();
        run.playerId = row[2].as<int64_t>();
        run.playerName = row[3].as<std::string>();
        run.status = RunStatusFromName(row[4].as<std::string>());
        run.reason = row[5].as<std::string>();
        run.attempts = row[6].as<int>();
        // Filled by position from columns 7 to 14, so the select list and the fields of RunFigures
        // must keep the same order. Ranked is stored as an integer, 0 for false.
        run.figures = RunFigures{row[7].as<std::string>(), row[8].as<int64_t>(), row[9].as<std::string>(),
                                 row[10].as<int>() != 0, row[11].as<double>(), row[12].as<int>(),
                                 row[13].as<int>(), row[14].as<std::string>()};
        return run;
    });
}

std::optional<std::vector<uint8_t>> PostgresStore::FindReplay(const std::string& digest) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<std::vector<uint8_t>> {
        pqxx::read_transaction tx(c);
        const auto result = tx.exec_prepared("find_replay", digest);
        if (result.empty()) return std::nullopt;
        return Bytes(result[0][0]);
    });
}

// Hands the oldest waiting run to a worker, or nothing when the queue is empty. A run whose lease
// has run out counts as waiting, so the work of a crashed worker is picked up again. Rows locked
// by another claim are skipped, so two workers asking at once get different runs instead of
// queueing. With 60 seconds the lease ends at now + 60000 ms by the database's clock, so the
// workers' clocks need not agree.
std::optional<VerificationJob> PostgresStore::ClaimJob(const std::string& workerId, int leaseSeconds) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<VerificationJob> {
        pqxx::work tx(c);
        const auto result = tx.exec_prepared("claim_job", workerId, int64_t{leaseSeconds});
        // Committed before the job is handed over: the lease, not an open transaction, guards the
        // run during verification. The attempt is already counted, so a crash still uses one up.
        tx.commit();
        if (result.empty()) return std::nullopt;
        const auto row = result[0];
        return VerificationJob{row[0].as<int64_t>(), row[1].as<std::string>(), Bytes(row[2]), row[3].as<int>()};
    });
}

// Stores a verdict if the worker still owns the run. False means it was finished, released or
// claimed by another after the lease ran out, and the late verdict is dropped. Expiry alone does
// not lose it: until someone else claims the run, its owner can still complete it.
bool PostgresStore::CompleteJob(int64_t runId, const std::string& workerId, RunStatus status,
                                const std::string& reason, const RunFigures& figures) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work tx(c);
        // The bool is passed as an int because the ranked column is an INTEGER.
        const auto result = tx.exec_prepared("complete_job", std::string(RunStatusName(status)), reason, figures.mode,
                                             figures.seed, figures.daily, int{figures.ranked},
                                             figures.survivalSeconds, figures.level, figures.kills,
                                             figures.stateHash, runId, workerId);
        if (result.empty()) return false;  // the transaction rolls back: nothing was changed
        const int64_t playerId = result[0][0].as<int64_t>();
        // The boards change in the same transaction as the run, so a run is not left verified
        // without its entries if a step fails.
        if (status == RunStatus::Verified) {
            // Replaces the player's entry when the new run is better: 300 s with 40 kills beats
            // 300 s with 35. On a full tie the earlier run stays.
            tx.exec_prepared("board_keep_best", ModeBoard(figures.mode), playerId, runId, figures.survivalSeconds,
                             figures.level, figures.kills);
            // The daily board keeps the player's first ranked run, not the best. Verdicts can
            // arrive out of order: if run 9 is verified before run 7, it takes the entry, and 7
            // replaces it later because its id is lower.
            if (!figures.daily.empty() && figures.ranked)
                tx.exec_prepared("board_keep_first", DailyBoard(figures.daily), playerId, runId,
                                 figures.survivalSeconds, figures.level, figures.kills);
        }
        tx.commit();
        return true;
    });
}

// Puts a claimed run back without a verdict and takes back the attempt ClaimJob counted. If the
// worker no longer owns the run, nothing changes.
void PostgresStore::ReleaseJob(int64_t runId, const std::string& workerId) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work tx(c);
        tx.exec_prepared("release_job", runId, workerId);
        tx.commit();
    });
}

// Reads one page of a board, best first; an offset past the end gives an empty list.
std::vector<BoardRow> PostgresStore::BoardTop(const std::string& board, int offset, int limit) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        const auto result = tx.exec_prepared("board_top", board, int64_t{limit}, int64_t{offset});
        std::vector<BoardRow> rows;
        for (const auto& row : result) {
            // The rank is the row's place in the whole board: with offset 7 the first row gets 7 +
            // 0 + 1 = 8.
            rows.push_back(BoardRow{offset + static_cast<int64_t>(rows.size()) + 1, row[0].as<std::string>(),
                                    row[1].as<std::string>(), row[2].as<std::string>(), row[3].as<double>(),
                                    row[4].as<int>(), row[5].as<int>()});
        }
        return rows;
    });
}

// Counts the entries that beat the player's and adds 1, so two better ones give rank 3. A player
// without an entry gives no row, hence no rank, as opposed to a last place.
std::optional<int64_t> PostgresStore::BoardRank(const std::string& board, int64_t playerId) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<int64_t> {
        pqxx::read_transaction tx(c);
        const auto result = tx.exec_prepared("board_rank", board, playerId);
        if (result.empty()) return std::nullopt;
        return result[0][0].as<int64_t>();
    });
}

// The numbers come from a single statement and so from one snapshot: a run that changes status
// meanwhile is not counted twice or missed.
StoreCounts PostgresStore::Counts() {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        const auto row = tx.exec_prepared1("counts");
        return StoreCounts{row[0].as<int64_t>(), row[1].as<int64_t>(), row[2].as<int64_t>(), row[3].as<int64_t>(),
                           row[4].as<int64_t>(), row[5].as<int64_t>(), row[6].as<int64_t>()};
    });
}

}  // namespace server

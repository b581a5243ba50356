/*
 * Keeps players, runs and board entries in one SQLite file. Each operation locks the mutex, takes
 * a cached prepared statement, binds from 1, steps it and reads columns from 0. Execute, Prepare
 * and UpsertBoardEntry take no lock themselves, because the mutex is not recursive and their
 * callers already hold it. A run enters as pending, ClaimJob leases it to a worker, and
 * CompleteJob or ReleaseJob ends that lease; only CompleteJob writes to the boards. Migrate has to
 * run on a fresh database before anything else, since preparing a statement fails while its table
 * is missing.
 */
#include "server/SqliteStore.h"
#include <sqlite3.h>
#include <chrono>
#include <filesystem>
#include "server/StoreError.h"

namespace server {

namespace {

// Wall-clock time, because lease expiries are stored in the file and compared by other processes,
// which a clock private to one process would not allow.
int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Each statement says IF NOT EXISTS, so running this again is harmless, but it also never alters a
// table that is already there: a column added here does not reach an existing database. The
// defaults on runs let InsertRun name only four columns. The status words must stay the ones
// RunStatusName gives, and board_order follows the sort order used by BoardTop.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  token_hash BLOB NOT NULL,
  created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY,
  digest TEXT NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  replay BLOB NOT NULL,
  submitted_ms INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  reason TEXT NOT NULL DEFAULT '',
  attempts INTEGER NOT NULL DEFAULT 0,
  lease_owner TEXT NOT NULL DEFAULT '',
  lease_expires_ms INTEGER NOT NULL DEFAULT 0,
  verified_ms INTEGER NOT NULL DEFAULT 0,
  mode TEXT NOT NULL DEFAULT '',
  seed INTEGER NOT NULL DEFAULT 0,
  daily TEXT NOT NULL DEFAULT '',
  ranked INTEGER NOT NULL DEFAULT 0,
  survival REAL NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 0,
  kills INTEGER NOT NULL DEFAULT 0,
  state_hash TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS runs_queue ON runs(id) WHERE status IN ('pending', 'verifying');
CREATE TABLE IF NOT EXISTS board_entries (
  board TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  run_id INTEGER NOT NULL REFERENCES runs(id),
  survival REAL NOT NULL,
  level INTEGER NOT NULL,
  kills INTEGER NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS board_order ON board_entries(board, survival DESC, kills DESC, run_id);
)sql";

}  // namespace

// A prepared statement kept for the connection's life, reset after each use.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // The reset ends the read or write the statement still has open, and clearing the bindings
    // frees the copied values. The statement itself stays in the cache, so it is not finalized
    // here.
    ~Statement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // Not copyable, since a second copy would reset the shared statement while the first is still
    // reading. Prepare can still return one by value because the result is built in place.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // With both an int64_t and a double overload, a plain int or bool argument is ambiguous and
    // does not compile; callers therefore write int64_t{...}.
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement& Bind(int index, double value) {
        Check(sqlite3_bind_double(stmt_, index, value));
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy at once. CompleteJob relies on it: it binds
    // a temporary string that is gone before Step runs.
    Statement& Bind(int index, const std::string& value) {
        Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, const std::vector<uint8_t>& value) {
        Check(sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    // Fetches the pointer before the byte count, as reading the text may convert the value and
    // change its length. Using the count keeps embedded zero bytes, and a NULL column becomes an
    // empty string.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come back
    // as an empty vector.
    std::vector<uint8_t> Blob(int column) const {
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    }
    int Changes() const { return sqlite3_changes(db_); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

SqliteStore::SqliteStore(const std::string& folder) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the file below
    // fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // NOMUTEX turns off SQLite's own locking on the connection, so mutex_ is what keeps two
    // threads from using db_ together.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message must be copied
        // out before the close, and the close must happen here because a constructor that throws
        // never gets its destructor run.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the database in " + folder + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    // SQLite applies this setting per connection, and without it the REFERENCES clauses in the
    // schema may go unenforced.
    Execute("PRAGMA foreign_keys=ON");
}

SqliteStore::~SqliteStore() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Runs SQL text that may hold several statements, which is how Migrate applies the whole schema;
// Prepare would compile just the first. SQLite allocates the error text, so it is copied and then
// released with sqlite3_free before the throw.
void SqliteStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw StoreError("sqlite: " + why);
    }
}

// The lookup compares pointers, not text, so `sql` must be a string literal or otherwise outlive
// the store at a fixed address. A buffer built at run time could be reused for other SQL and find
// the wrong statement. Two live Statements for the same literal would share one sqlite3_stmt, so
// let the first go out of scope before preparing it again.
SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        found = statements_.emplace(sql, stmt).first;
    }
    return Statement(db_, found->second);
}

void SqliteStore::Migrate() {
    std::lock_guard lock(mutex_);
    Execute(kSchema);
}

int64_t SqliteStore::CreatePlayer(const std::string& publicId, const std::string& name,
                                  const std::vector<uint8_t>& tokenHash) {
    // Declared before the statement here and in the other methods: locals are destroyed in reverse
    // order, so the statement is reset while the mutex is still held.
    std::lock_guard lock(mutex_);
    auto insert = Prepare("INSERT INTO players (public_id, name, token_hash, created_ms) VALUES (?, ?, ?, ?)");
    insert.Bind(1, publicId).Bind(2, name).Bind(3, tokenHash).Bind(4, NowMillis());
    insert.Step();
    // The last row id belongs to the connection, so it is this player's only because the mutex is
    // still held. A public_id that already exists makes Step throw instead of reaching this line.
    return sqlite3_last_insert_rowid(db_);
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& publicId) {
    std::lock_guard lock(mutex_);
    auto query = Prepare("SELECT id, public_id, name, token_hash FROM players WHERE public_id = ?");
    query.Bind(1, publicId);
    if (!query.Step()) return std::nullopt;
    return PlayerRecord{query.Int(0), query.Text(1), query.Text(2), query.Blob(3)};
}

// An unknown id updates no row and raises no error. Boards join the name from players, so a new
// name shows on existing entries as well.
void SqliteStore::RenamePlayer(int64_t playerId, const std::string& name) {
    std::lock_guard lock(mutex_);
    auto update = Prepare("UPDATE players SET name = ? WHERE id = ?");
    update.Bind(1, name).Bind(2, playerId);
    update.Step();
}

InsertOutcome SqliteStore::InsertRun(const std::string& digest, int64_t playerId,
                                     const std::vector<uint8_t>& replay) {
    std::lock_guard lock(mutex_);
    auto insert = Prepare(
        "INSERT INTO runs (digest, player_id, replay, submitted_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (digest) DO NOTHING");
    insert.Bind(1, digest).Bind(2, playerId).Bind(3, replay).Bind(4, NowMillis());
    insert.Step();
    // On a digest conflict the insert does nothing and the change count is 0. The stored run keeps
    // its first player and submission time, even if someone else sends the same bytes.
    return insert.Changes() == 1 ? InsertOutcome::Inserted : InsertOutcome::Duplicate;
}

std::optional<RunRecord> SqliteStore::FindRun(const std::string& digest) {
    std::lock_guard lock(mutex_);
    auto query = Prepare(
        "SELECT r.id, r.digest, r.player_id, p.name, r.status, r.reason, r.attempts, r.mode, r.seed, r.daily, "
        "r.ranked, r.survival, r.level, r.kills, r.state_hash FROM runs r JOIN players p ON p.id = r.player_id "
        "WHERE r.digest = ?");
    query.Bind(1, digest);
    if (!query.Step()) return std::nullopt;
    RunRecord run;
    run.id = query.Int(0);
    run.digest = query.Text(1);
    run.playerId = query.Int(2);
    run.playerName = query.Text(3);
    run.status = RunStatusFromName(query.Text(4));
    run.reason = query.Text(5);
    run.attempts = static_cast<int>(query.Int(6));
    // Filled by column position, so the SELECT list and the member order of RunFigures must change
    // together. Before a result is written these are the column defaults.
    run.figures = RunFigures{query.Text(7), query.Int(8), query.Text(9), query.Int(10) != 0, query.Real(11),
                             static_cast<int>(query.Int(12)), static_cast<int>(query.Int(13)), query.Text(14)};
    return run;
}

std::optional<std::vector<uint8_t>> SqliteStore::FindReplay(const std::string& digest) {
    std::lock_guard lock(mutex_);
    auto query = Prepare("SELECT replay FROM runs WHERE digest = ?");
    query.Bind(1, digest);
    if (!query.Step()) return std::nullopt;
    return query.Blob(0);
}

std::optional<VerificationJob> SqliteStore::ClaimJob(const std::string& workerId, int leaseSeconds) {
    std::lock_guard lock(mutex_);
    // BEGIN IMMEDIATE takes the write lock first, so two processes never claim the same row.
    Execute("BEGIN IMMEDIATE");
    // BEGIN stands outside the try block, so a failure to start does not lead to a rollback of a
    // transaction that never began.
    try {
        const int64_t now = NowMillis();
        // The IN list looks redundant beside the second condition, but it repeats the WHERE of the
        // partial index runs_queue, which lets SQLite use that index. A run under a live lease is
        // skipped; one whose worker vanished becomes claimable once its expiry has passed.
        auto pick = Prepare(
            "SELECT id FROM runs WHERE status IN ('pending', 'verifying') "
            "AND (status = 'pending' OR lease_expires_ms < ?) ORDER BY id LIMIT 1");
        pick.Bind(1, now);
        if (!pick.Step()) {
            Execute("COMMIT");
            return std::nullopt;
        }
        const int64_t runId = pick.Int(0);
        auto claim = Prepare(
            "UPDATE runs SET status = 'verifying', lease_owner = ?, lease_expires_ms = ?, attempts = attempts + 1 "
            "WHERE id = ? RETURNING id, digest, replay, attempts");
        // Widened before multiplying so a long lease cannot overflow int. With now = 1,000,000 and
        // a 60 second lease the expiry is 1,060,000, and others may claim the run from 1,060,001.
        claim.Bind(1, workerId).Bind(2, now + int64_t{leaseSeconds} * 1000).Bind(3, runId);
        claim.Step();
        VerificationJob job{claim.Int(0), claim.Text(1), claim.Blob(2), static_cast<int>(claim.Int(3))};
        // Steps RETURNING to its end: SQLite refuses to commit while a writing statement is still
        // in progress.
        while (claim.Step()) {
        }
        Execute("COMMIT");
        return job;
    } catch (...) {
        // The statements were declared inside the try block, so they are already reset here. The
        // raw call ignores a failed rollback, which keeps the original exception as the one that
        // is rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Must run inside the caller's transaction. Runs can be verified out of order, so the daily form
// compares run ids: if run 9 is on the board and run 7 finishes later, run 7 replaces it. The
// all-time form goes by survival, then kills, then the lower run id, so an equal later run changes
// nothing.
void SqliteStore::UpsertBoardEntry(const std::string& board, bool keepFirst, int64_t playerId, int64_t runId,
                                   const RunFigures& figures) {
    // A daily board keeps the player's first ranked attempt; an all-time board the best run.
    const char* sql = keepFirst
        ? "INSERT INTO board_entries (board, player_id, run_id, survival, level, kills) VALUES (?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (board, player_id) DO UPDATE SET run_id = excluded.run_id, survival = excluded.survival, "
          "level = excluded.level, kills = excluded.kills WHERE excluded.run_id < board_entries.run_id"
        : "INSERT INTO board_entries (board, player_id, run_id, survival, level, kills) VALUES (?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (board, player_id) DO UPDATE SET run_id = excluded.run_id, survival = excluded.survival, "
          "level = excluded.level, kills = excluded.kills WHERE excluded.survival > board_entries.survival "
          "OR (excluded.survival = board_entries.survival AND (excluded.kills > board_entries.kills "
          "OR (excluded.kills = board_entries.kills AND excluded.run_id < board_entries.run_id)))";
    auto upsert = Prepare(sql);
    upsert.Bind(1, board).Bind(2, playerId).Bind(3, runId).Bind(4, figures.survivalSeconds)
        .Bind(5, int64_t{figures.level}).Bind(6, int64_t{figures.kills});
    upsert.Step();
}

bool SqliteStore::CompleteJob(int64_t runId, const std::string& workerId, RunStatus status,
                              const std::string& reason, const RunFigures& figures) {
    std::lock_guard lock(mutex_);
    Execute("BEGIN IMMEDIATE");
    try {
        auto update = Prepare(
            "UPDATE runs SET status = ?, reason = ?, verified_ms = ?, mode = ?, seed = ?, daily = ?, ranked = ?, "
            "survival = ?, level = ?, kills = ?, state_hash = ?, lease_owner = '' "
            "WHERE id = ? AND status = 'verifying' AND lease_owner = ? RETURNING player_id");
        update.Bind(1, std::string(RunStatusName(status))).Bind(2, reason).Bind(3, NowMillis())
            .Bind(4, figures.mode).Bind(5, figures.seed).Bind(6, figures.daily).Bind(7, int64_t{figures.ranked})
            .Bind(8, figures.survivalSeconds).Bind(9, int64_t{figures.level}).Bind(10, int64_t{figures.kills})
            .Bind(11, figures.stateHash).Bind(12, runId).Bind(13, workerId);
        // No row means this worker no longer holds the job. The check is on the owner, not the
        // expiry, so a late result still counts if nobody else has claimed the run.
        if (!update.Step()) {
            Execute("COMMIT");
            return false;
        }
        const int64_t playerId = update.Int(0);
        while (update.Step()) {
        }
        // A verified run always goes to its mode board, and to the daily board only when it is
        // ranked: mode "timed" with daily "2027-01-02" gives "mode:timed" and "daily:2027-01-02".
        if (status == RunStatus::Verified) {
            UpsertBoardEntry(ModeBoard(figures.mode), false, playerId, runId, figures);
            if (!figures.daily.empty() && figures.ranked)
                UpsertBoardEntry(DailyBoard(figures.daily), true, playerId, runId, figures);
        }
        Execute("COMMIT");
        return true;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Subtracting 1 undoes the increment made by ClaimJob. If the lease has passed to another worker,
// no row matches and nothing happens.
void SqliteStore::ReleaseJob(int64_t runId, const std::string& workerId) {
    std::lock_guard lock(mutex_);
    auto release = Prepare(
        "UPDATE runs SET status = 'pending', lease_owner = '', lease_expires_ms = 0, attempts = attempts - 1 "
        "WHERE id = ? AND status = 'verifying' AND lease_owner = ?");
    release.Bind(1, runId).Bind(2, workerId);
    release.Step();
}

std::vector<BoardRow> SqliteStore::BoardTop(const std::string& board, int offset, int limit) {
    std::lock_guard lock(mutex_);
    auto query = Prepare(
        "SELECT p.public_id, p.name, r.digest, b.survival, b.level, b.kills FROM board_entries b "
        "JOIN players p ON p.id = b.player_id JOIN runs r ON r.id = b.run_id WHERE b.board = ? "
        "ORDER BY b.survival DESC, b.kills DESC, b.run_id LIMIT ? OFFSET ?");
    query.Bind(1, board).Bind(2, int64_t{limit}).Bind(3, int64_t{offset});
    std::vector<BoardRow> rows;
    while (query.Step()) {
        // The size is read before the row is added, so with offset 20 the first row gets rank 21.
        rows.push_back(BoardRow{offset + static_cast<int64_t>(rows.size()) + 1, query.Text(0), query.Text(1),
                                query.Text(2), query.Real(3), static_cast<int>(query.Int(4)),
                                static_cast<int>(query.Int(5))});
    }
    return rows;
}

// Counts the entries that beat the player's and adds 1. The comparison must mirror the ORDER BY in
// BoardTop, or the two would disagree. With equal survival, 7 kills rank 1 and 5 kills rank 2; run
// id settles what is left, so no two entries share a rank.
std::optional<int64_t> SqliteStore::BoardRank(const std::string& board, int64_t playerId) {
    std::lock_guard lock(mutex_);
    auto query = Prepare(
        "SELECT (SELECT COUNT(*) FROM board_entries b WHERE b.board = m.board AND (b.survival > m.survival "
        "OR (b.survival = m.survival AND (b.kills > m.kills OR (b.kills = m.kills AND b.run_id < m.run_id))))) + 1 "
        "FROM board_entries m WHERE m.board = ? AND m.player_id = ?");
    query.Bind(1, board).Bind(2, playerId);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

StoreCounts SqliteStore::Counts() {
    std::lock_guard lock(mutex_);
    // One statement reads all the figures, so they describe the same moment even while another
    // process writes.
    auto query = Prepare(
        "SELECT (SELECT COUNT(*) FROM players), (SELECT COUNT(*) FROM runs), "
        "(SELECT COUNT(*) FROM runs WHERE status = 'pending'), (SELECT COUNT(*) FROM runs WHERE status = 'verifying'), "
        "(SELECT COUNT(*) FROM runs WHERE status = 'verified'), (SELECT COUNT(*) FROM runs WHERE status = 'rejected'), "
        "(SELECT COUNT(*) FROM board_entries)");
    query.Step();
    return StoreCounts{query.Int(0), query.Int(1), query.Int(2), query.Int(3), query.Int(4), query.Int(5), query.Int(6)};
}

}  // namespace server

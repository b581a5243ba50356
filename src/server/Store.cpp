/*
 * Maps run states to and from their stored words, chooses the database from the form of its
 * address and builds the board names.
 */
#include "server/Store.h"
#include <stdexcept>
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace server {

const char* RunStatusName(RunStatus status) {
    switch (status) {
        case RunStatus::Pending: return "pending";
        case RunStatus::Verifying: return "verifying";
        case RunStatus::Verified: return "verified";
        case RunStatus::Rejected: return "rejected";
    }
    return "pending";
}

// Text it does not know, including an empty string, reads as Pending.
RunStatus RunStatusFromName(const std::string& name) {
    if (name == "verifying") return RunStatus::Verifying;
    if (name == "verified") return RunStatus::Verified;
    if (name == "rejected") return RunStatus::Rejected;
    return RunStatus::Pending;
}

std::unique_ptr<Store> OpenStore(const std::string& database) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(database);
    return std::make_unique<SqliteStore>(database);
}

std::string DailyBoard(const std::string& date) { return "daily:" + date; }
std::string ModeBoard(const std::string& mode) { return "mode:" + mode; }

}  // namespace server

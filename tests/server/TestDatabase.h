#pragma once
// A fresh database per test: a folder for SQLite, or, when the test script started PostgreSQL
// (HEXFALL_TEST_POSTGRES_HOST and _PORT, scripts/server-test-postgres), a new database in it,
// dropped afterwards.
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <string>
#include "support/TempDir.h"

namespace server_testing {

inline bool UsingPostgres() { return std::getenv("HEXFALL_TEST_POSTGRES_HOST") != nullptr; }

class TestDatabase {
public:
    TestDatabase() {
        // The server may drop to `nobody`: its folder (database, port file) must be writable.
        if (geteuid() == 0) ::chmod(folder_.path().c_str(), 0777);
        if (!UsingPostgres()) {
            url_ = folder_.path() + "/db";
            return;
        }
        static std::atomic<int> count{0};
        name_ = "hexfall_test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
        pqxx::connection admin(Url("postgres"));
        pqxx::nontransaction tx(admin);
        tx.exec("CREATE DATABASE " + tx.quote_name(name_));
        url_ = Url(name_);
    }
    ~TestDatabase() {
        if (name_.empty()) return;
        try {
            pqxx::connection admin(Url("postgres"));
            pqxx::nontransaction tx(admin);
            tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(name_) + " WITH (FORCE)");
        } catch (...) {
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What --database takes.
    const std::string& url() const { return url_; }
    const std::string& scratch() const { return folder_.path(); }

private:
    static std::string Url(const std::string& database) {
        return "postgresql:///" + database + "?host=" + std::getenv("HEXFALL_TEST_POSTGRES_HOST") +
               "&port=" + std::getenv("HEXFALL_TEST_POSTGRES_PORT") + "&user=postgres";
    }
    testing_support::TempDir folder_;
    std::string name_;
    std::string url_;
};

}  // namespace server_testing

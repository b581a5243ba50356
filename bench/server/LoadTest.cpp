// hexfall-server-load: many concurrent clients submitting replays and reading boards on a
// running server, then a check that every accepted run is there exactly once and verified.
//   hexfall-server-load --url http://127.0.0.1:8787 [--url ...] --clients 200 --submissions 10000
// Several --url spread the clients over front processes; a client whose front stops answering
// moves to the next and submits again (idempotent by digest: a 409 is the run it sent before).
// Replays are the test double's fake ones (--cpu-ms sets what each costs to verify), or real
// replay files from --replays DIR (each submitted once).
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sodium.h>
#include <string>
#include <thread>
#include <vector>
#include "server/TokenVault.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Measures a server under parallel submissions and then audits what it stored. Client threads draw
// run numbers from one atomic counter, post a replay for each, and record its digest in a shared
// set when the server accepts it or already has it. After all threads join, main polls the stats
// until nothing is pending or verifying, looks up each digest, and compares the stored count with
// the set. The exit code is 0 only if that audit balances.
struct Settings {
    std::vector<std::string> urls;
    int clients = 200;
    int submissions = 10000;
    int cpuMs = 5;
    int boardReadsPerSubmission = 1;
    int drainSeconds = 900;
    std::string replaysFolder;
    std::string reportPath;
};

// One mutex guards both vectors, and Add must be given one of this object's own. Main reads them
// without the lock, which works only because every client thread has been joined by then.
struct Latencies {
    std::mutex mutex;
    std::vector<double> submit, board;
    void Add(std::vector<double>& into, double ms) {
        std::lock_guard lock(mutex);
        into.push_back(ms);
    }
};

// Takes the vector by value so that sorting leaves the caller's order alone. The rank is rounded
// to the nearest index: 200 values at p 0.99 give 0.99 * 199 + 0.5 = 197.51, so index 197. No
// values give 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[at];
}

std::string Base64(const std::string& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts libsodium's terminating zero, which must not end up in the JSON
    // string. Three bytes need 4 characters plus that zero, so the buffer is 5 long before this
    // line and 4 after.
    out.pop_back();
    return out;
}

// The UTC date. Main calls it once, so all fake daily replays of a test carry the same day even
// when it runs past midnight.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// Derives every field from the run number, so the load is repeatable apart from which client draws
// which number. The seed keeps runs distinct as long as client numbers stay below 1000003. Index 2
// from client 5 gives mode daily, seed 2000011, 43.8 seconds, level 3 and 62 kills.
std::string FakeReplay(int index, int client, int cpuMs, const std::string& today) {
    static const char* const modes[] = {"timed", "waves", "daily"};
    const std::string mode = modes[index % 3];
    json replay{{"fake_replay", 1}, {"build", "test"}, {"mode", mode}, {"seed", 1000003LL * index + client},
                {"daily", mode == "daily" ? json(today) : json(nullptr)}, {"ranked", mode == "daily"},
                {"survival_seconds", 20 + (index * 7919 % 600) / 10.0}, {"level", 1 + index % 12},
                {"kills", index * 31 % 500}, {"state_hash", "00112233aabbcc" + std::to_string(10 + index % 90)},
                {"cpu_ms", cpuMs}};
    return replay.dump();
}

bool ParseArgs(int argc, char** argv, Settings& s) {
    // Flags are read in pairs. A last flag without a value is never reached here; the odd argc
    // test below rejects it, since the program name plus whole pairs is always odd.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--url") s.urls.push_back(value);
        else if (flag == "--clients") s.clients = std::stoi(value);
        else if (flag == "--submissions") s.submissions = std::stoi(value);
        else if (flag == "--cpu-ms") s.cpuMs = std::stoi(value);
        else if (flag == "--board-reads") s.boardReadsPerSubmission = std::stoi(value);
        else if (flag == "--drain-seconds") s.drainSeconds = std::stoi(value);
        else if (flag == "--replays") s.replaysFolder = value;
        else if (flag == "--report") s.reportPath = value;
        else return false;
    }
    return (argc % 2) == 1 && !s.urls.empty() && s.clients > 0 && s.submissions > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArgs(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: hexfall-server-load --url URL [--url URL...] [--clients N] [--submissions N] "
                     "[--cpu-ms N] [--board-reads N] [--replays DIR] [--drain-seconds N] [--report R.json]\n");
        return 2;
    }
    if (sodium_init() < 0) return 1;
    std::vector<std::string> files;
    if (!settings.replaysFolder.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(settings.replaysFolder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Directory order is unspecified, so sorting by content ties each run number to the same
        // bytes on every test.
        std::sort(files.begin(), files.end());
        // Keeps files[n] in range, because clients stop at this count.
        settings.submissions = std::min<int>(settings.submissions, static_cast<int>(files.size()));
    }
    const std::string today = Today();
    Latencies latencies;
    std::atomic<int> next{0}, accepted{0}, duplicates{0}, failures{0}, retries{0}, limited{0};
    std::mutex digestsMutex;
    std::set<std::string> digests;
    const auto started = Clock::now();

    auto client = [&](int index) {
        size_t front = static_cast<size_t>(index) % settings.urls.size();
        // Captures front by reference, so calling it again after front has moved connects to the
        // new address.
        auto connect = [&] {
            auto c = std::make_unique<httplib::Client>(settings.urls[front]);
            c->set_keep_alive(true);
            c->set_connection_timeout(5, 0);
            c->set_read_timeout(60, 0);
            return c;
        };
        auto http = connect();
        std::string player, token;
        // The atomic increment gives each run number to exactly one client, so faster clients
        // simply take more of them.
        for (int n = next++; n < settings.submissions; n = next++) {
            const std::string replay = files.empty() ? FakeReplay(n, index, settings.cpuMs, today) : files[n];
            json body{{"replay", Base64(replay)}};
            // Without an identity yet, a client sends a name. The player and token from the first
            // successful reply that has a token are then sent with all its later runs.
            if (player.empty()) body["name"] = "Load " + std::to_string(index);
            else {
                body["player"] = player;
                body["token"] = token;
            }
            // Serialized once, outside the attempt loop, so a resend carries the same replay and a
            // run that was stored before its answer got lost comes back as 409.
            const std::string text = body.dump();
            for (int attempt = 0;; ++attempt) {
                const auto sent = Clock::now();
                auto answer = http->Post("/api/v1/runs", text, "application/json");
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                if (!answer) {
                    // The front is gone: the next one, with the same bytes.
                    ++retries;
                    front = (front + 1) % settings.urls.size();
                    http = connect();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    // Attempts count from 0, so the client gives up when the 52nd try also gets no
                    // answer. Rate-limited tries advance the same counter.
                    if (attempt > 50) {
                        ++failures;
                        break;
                    }
                    continue;
                }
                if (answer->status == 429) {
                    ++limited;
                    // A missing or non-numeric Retry-After reads as 0, which max raises to one
                    // second.
                    std::this_thread::sleep_for(std::chrono::seconds(std::max(1, std::atoi(answer->get_header_value("Retry-After").c_str()))));
                    continue;
                }
                // Only the answered, not rate-limited attempt is timed, without the waits before
                // it. Error statuses are included.
                latencies.Add(latencies.submit, ms);
                // With exceptions off, a malformed body yields a discarded value, which the
                // is_object test below turns away.
                const json reply = json::parse(answer->body, nullptr, false);
                if (answer->status == 202 || answer->status == 201 || answer->status == 409) {
                    if (answer->status == 409) ++duplicates;
                    else ++accepted;
                    if (player.empty() && reply.is_object() && reply.contains("token")) {
                        player = reply["player"];
                        token = reply["token"];
                    }
                    std::lock_guard lock(digestsMutex);
                    // Hashes the raw replay bytes, not their Base64 form. The result is the key
                    // for the lookups under /api/v1/runs/ later.
                    digests.insert(server::TokenVault::Digest(std::vector<uint8_t>(replay.begin(), replay.end())));
                } else {
                    ++failures;
                    std::fprintf(stderr, "submission %d: %d %s\n", n, answer->status, answer->body.c_str());
                }
                break;
            }
            // Even n + r reads the daily board, odd the all-time one. An unanswered read moves the
            // client to the next front but is not repeated.
            for (int r = 0; r < settings.boardReadsPerSubmission; ++r) {
                const std::string path = (n + r) % 2 == 0 ? "/api/v1/boards/daily/today?player=" + player
                                                          : "/api/v1/boards/alltime/timed?player=" + player;
                const auto sent = Clock::now();
                auto answer = http->Get(path.c_str());
                if (answer && answer->status == 200)
                    latencies.Add(latencies.board, std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                else if (!answer) {
                    front = (front + 1) % settings.urls.size();
                    http = connect();
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < settings.clients; ++i) threads.emplace_back(client, i);
    for (auto& thread : threads) thread.join();
    const double submitSeconds = std::chrono::duration<double>(Clock::now() - started).count();

    // Wait for the queue to drain, on whichever front answers.
    json stats;
    for (size_t front = 0;; front = (front + 1) % settings.urls.size()) {
        httplib::Client http(settings.urls[front]);
        auto answer = http.Get("/api/v1/stats");
        if (answer && answer->status == 200) {
            stats = json::parse(answer->body);
            // Both counts must be zero, because a run already taken up for verifying is no longer
            // pending.
            if (stats["pending"].get<int64_t>() + stats["verifying"].get<int64_t>() == 0) break;
        }
        // The limit runs from the start of the test, so time spent submitting uses it up too.
        if (std::chrono::duration<double>(Clock::now() - started).count() > settings.drainSeconds) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double drainedSeconds = std::chrono::duration<double>(Clock::now() - started).count();

    // Every digest sent is stored once and verified.
    int lost = 0, unverified = 0;
    {
        size_t front = 0;
        auto http = std::make_unique<httplib::Client>(settings.urls[front]);
        for (const std::string& digest : digests) {
            auto answer = http->Get(("/api/v1/runs/" + digest).c_str());
            // Tries each remaining front once. The one that answers is kept for the following
            // digests, so a dead front is not asked again for each run.
            for (size_t tried = 1; !answer && tried < settings.urls.size(); ++tried) {
                front = (front + 1) % settings.urls.size();  // that front is gone: ask another
                http = std::make_unique<httplib::Client>(settings.urls[front]);
                answer = http->Get(("/api/v1/runs/" + digest).c_str());
            }
            // No answer from any front counts as lost, just like a 404. A run still waiting when
            // the drain limit struck counts as unverified.
            if (!answer || answer->status == 404) ++lost;
            else if (json::parse(answer->body, nullptr, false).value("status", "") != "verified") ++unverified;
        }
    }
    const int64_t storedRuns = stats.value("runs", int64_t{-1});
    // Assumes the server held no runs at the start, since older ones would count as duplicates.
    // With 10000 digests and 10003 stored runs this is 3; a missing count reads as -1 and makes it
    // negative, which also fails the test.
    const int64_t duplicated = storedRuns - static_cast<int64_t>(digests.size());
    // Rate-limited and unanswered requests are left out of the request rate.
    const double total = static_cast<double>(latencies.submit.size() + latencies.board.size());
    json report{{"clients", settings.clients}, {"submissions", settings.submissions}, {"accepted", accepted.load()},
                {"resubmitted_409", duplicates.load()}, {"failed", failures.load()}, {"front_retries", retries.load()},
                {"rate_limited", limited.load()}, {"distinct_runs_sent", digests.size()}, {"stored_runs", storedRuns},
                {"lost", lost}, {"duplicated", duplicated}, {"unverified", unverified},
                {"submit_seconds", submitSeconds}, {"requests_per_second", total / submitSeconds},
                {"submit_p50_ms", Percentile(latencies.submit, 0.5)}, {"submit_p99_ms", Percentile(latencies.submit, 0.99)},
                {"board_p50_ms", Percentile(latencies.board, 0.5)}, {"board_p99_ms", Percentile(latencies.board, 0.99)},
                {"board_reads", latencies.board.size()}, {"drained_seconds", drainedSeconds},
                {"verifications_per_second", stats.value("verified", int64_t{0}) / drainedSeconds}, {"stats", stats}};
    std::printf("%s\n", report.dump(2).c_str());
    if (!settings.reportPath.empty()) std::ofstream(settings.reportPath) << report.dump(2) << "\n";
    // Retries, 409s and rate limits do not fail the test. The last condition requires one distinct
    // digest per submission, so two identical replay files would fail it.
    const bool clean = lost == 0 && duplicated == 0 && unverified == 0 && failures == 0 &&
                       static_cast<int>(digests.size()) == settings.submissions;
    return clean ? 0 : 1;
}

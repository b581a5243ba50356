#pragma once
// The HTTP API of the leaderboard (JSON in, JSON out):
//   POST /api/v1/runs                      submit a replay (SubmissionParser has the body)
//   GET  /api/v1/runs/DIGEST               a run's status and verified figures
//   GET  /api/v1/runs/DIGEST/replay        the replay's bytes, to watch it
//   GET  /api/v1/boards/daily/DAY          DAY: today, yesterday or YYYY-MM-DD; ?player=ID adds the
//                                          player's rank and the runs around it
//   GET  /api/v1/boards/alltime/MODE       the best run of each player in a mode
//   GET  /api/v1/stats                     counts of players, runs by status and board entries
// Every answer to an error is {"error": CODE, "reason": TEXT}: no stack trace, no path.
#include <memory>
#include <string>
#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/SubmissionParser.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace server {

struct ApiSettings {
    size_t maxReplayBytes = 128 * 1024;
    size_t maxBodyBytes = 256 * 1024;  // base64 of the largest replay, with room for the rest
    int readTimeoutSeconds = 5;        // per read of a request: a client that stalls is dropped
    int threads = 256;                 // connections served at once (each keeps its thread while alive)
    std::string corsOrigin = "*";
    double submitsPerMinutePerAddress = 30, submitBurstPerAddress = 10;
    double submitsPerMinutePerPlayer = 12, submitBurstPerPlayer = 6;
    double requestsPerMinutePerAddress = 600, requestBurstPerAddress = 120;
};

class ApiServer {
public:
    ApiServer(Store& store, ApiSettings settings);
    ~ApiServer();

    // Binds the address (before privileges are dropped); the port, or -1 when it cannot.
    int Bind(const std::string& host, int port);
    // Serves until Stop.
    bool Listen();
    void Stop();

private:
    void Routes();
    void Submit(const httplib::Request& request, httplib::Response& response);
    void ShowRun(const httplib::Request& request, httplib::Response& response);
    void ShowReplay(const httplib::Request& request, httplib::Response& response);
    void ShowDailyBoard(const httplib::Request& request, httplib::Response& response);
    void ShowAllTimeBoard(const httplib::Request& request, httplib::Response& response);
    void ShowStats(const httplib::Request& request, httplib::Response& response);
    void ShowBoard(const std::string& board, const std::string& label, const httplib::Request& request,
               httplib::Response& response);
    bool Limited(RateLimiter& limiter, const std::string& key, httplib::Response& response);

    Store& store_;
    ApiSettings settings_;
    SubmissionParser parser_;
    RateLimiter requestsByAddress_;
    RateLimiter submitsByAddress_;
    RateLimiter submitsByPlayer_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server

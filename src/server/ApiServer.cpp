/*
 * Serves the leaderboard's JSON API: it turns HTTP requests into Store calls and the records that
 * come back into answers. The constructor wires limits, timeouts and routes; Bind must then come
 * before Listen, which blocks until Stop. A request first spends from its address's allowance,
 * then reaches its handler, and an exception thrown there ends in one handler that logs it and
 * answers in general terms. Submit does not verify a replay itself: it stores the run as pending
 * and polls the store for a verdict. The handlers run on many threads at once and share the store,
 * the parser and the three rate limiters.
 */
#include "server/ApiServer.h"
#include <httplib.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>
#include "server/ServerLog.h"
#include "shared/DisplayName.h"
#include "server/StoreError.h"
#include "server/TokenVault.h"

namespace server {

namespace {

using nlohmann::json;

constexpr int kBoardTop = 20;
constexpr int kNeighbours = 2;  // runs shown above and below the player's own

// Answers leave through here as JSON, apart from preflights and replay bytes; the body replaces
// whatever the response held.
void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The error shape clients rely on: a fixed code for programs to test and a reason for people to
// read.
void Refuse(httplib::Response& response, int status, const std::string& code, const std::string& reason) {
    Answer(response, status, json{{"error", code}, {"reason", reason}});
}

// Names the code for refusals that arrive as a bare status, from the parser or the library. A
// status not listed, such as 500, becomes "error".
std::string CodeOf(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 401: return "unauthorized";
        case 404: return "not_found";
        case 409: return "duplicate";
        case 413: return "too_large";
        case 422: return "not_verified";
        case 429: return "rate_limited";
        default: return "error";
    }
}

// Formats in UTC, so the day does not depend on the machine's time zone: 0 gives 1970-01-01. Uses
// gmtime_r because handlers run in parallel and gmtime shares one static buffer.
std::string UtcDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// The public view of a run, shared by Submit and ShowRun. The figures appear once the run is
// verified; before that the record holds just column defaults, which would read as a real score of
// zero.
json RunJson(const RunRecord& run) {
    json body{{"run", run.digest}, {"status", RunStatusName(run.status)}, {"name", run.playerName}};
    if (run.status == RunStatus::Rejected) body["reason"] = run.reason;
    if (run.status == RunStatus::Verified) {
        const RunFigures& f = run.figures;
        body["mode"] = f.mode;
        body["seed"] = f.seed;
        // An empty daily means the run belongs to no daily challenge; clients get null instead of
        // an empty string.
        body["daily"] = f.daily.empty() ? json(nullptr) : json(f.daily);
        body["ranked"] = f.ranked;
        body["survival_seconds"] = f.survivalSeconds;
        body["level"] = f.level;
        body["kills"] = f.kills;
        body["state_hash"] = f.stateHash;
    }
    return body;
}

// Maps a run's state to an HTTP status. Pending and verifying both take the caller's choice:
// Submit passes 202 (accepted, not finished), ShowRun passes 200, since showing an unfinished run
// is a complete answer.
int StatusOf(const RunRecord& run, int pendingStatus) {
    switch (run.status) {
        case RunStatus::Verified: return 200;
        case RunStatus::Rejected: return 422;
        default: return pendingStatus;
    }
}

json RowJson(const BoardRow& row) {
    return json{{"rank", row.rank}, {"player", row.playerId}, {"name", row.name}, {"run", row.digest},
                {"survival_seconds", row.survivalSeconds}, {"level", row.level}, {"kills", row.kills}};
}

// Accepts exactly 64 lowercase hex digits. Uppercase is refused, since the digest is compared as
// text and would not match a lowercase one.
bool IsDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The library listens with a backlog of 5, fixed when it was built: a burst of clients
// connecting at once would wait for SYN retries. Listening again on the bound socket raises it.
void RaiseBacklog(int port) {
    // The library does not hand out its listening socket here, so the descriptors are searched for
    // it, from 3 up to skip the standard streams. Closed descriptors and plain files fail
    // getsockopt and are passed over.
    for (int fd = 3; fd < 4096; ++fd) {
        int accepting = 0;
        socklen_t length = sizeof accepting;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &length) != 0 || !accepting) continue;
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
        // Stays -1 for other address families, such as a Unix socket, so these cannot match a
        // port.
        int bound = -1;
        if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (address.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        // Calling listen again on a listening socket just updates its backlog on Linux; the system
        // may cap 1024 at its own limit.
        if (bound == port) ::listen(fd, 1024);
    }
}

}  // namespace

// Members are built in the order the header declares them, so settings_ must stay declared before
// the parser and limiters. They read settings_, not the parameter, which has been moved from by
// then.
ApiServer::ApiServer(Store& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      parser_(settings_.maxReplayBytes),
      requestsByAddress_(settings_.requestsPerMinutePerAddress, settings_.requestBurstPerAddress),
      submitsByAddress_(settings_.submitsPerMinutePerAddress, settings_.submitBurstPerAddress),
      submitsByPlayer_(settings_.submitsPerMinutePerPlayer, settings_.submitBurstPerPlayer),
      http_(std::make_unique<httplib::Server>()) {
    const int threads = settings_.threads;
    // The library calls this when it starts listening and takes ownership of the pool. A
    // connection holds its thread while it is kept alive, so the pool size also caps the clients
    // served at once.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Bounds the whole body before the parser sees it; the parser has its own, smaller cap for the
    // decoded replay. Raising one may mean raising the other, as base64 adds a third.
    http_->set_payload_max_length(settings_.maxBodyBytes);
    http_->set_read_timeout(settings_.readTimeoutSeconds, 0);
    http_->set_write_timeout(settings_.readTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(settings_.readTimeoutSeconds);
    http_->set_keep_alive_max_count(10000);
    http_->set_tcp_nodelay(true);
    Routes();
}

// Defined here and not in the header, where httplib::Server is merely declared: the unique_ptr
// needs the complete type to delete it.
ApiServer::~ApiServer() = default;

int ApiServer::Bind(const std::string& host, int port) {
    // Port 0 lets the system pick a free port, and the number it picked is returned. With a fixed
    // port the library gives just success or failure, turned here into the port or -1.
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound > 0) RaiseBacklog(bound);
    return bound;
}

bool ApiServer::Listen() { return http_->listen_after_bind(); }
void ApiServer::Stop() { http_->stop(); }

// Returns true when the request was refused and the 429 already written; the caller must then
// return without touching the response. An empty result from Take means the request may go on;
// otherwise it is the number of seconds to wait.
bool ApiServer::Limited(RateLimiter& limiter, const std::string& key, httplib::Response& response) {
    const auto retryAfter = limiter.Take(key);
    if (!retryAfter) return false;
    response.set_header("Retry-After", std::to_string(*retryAfter));
    Refuse(response, 429, "rate_limited", "too many requests; try again in " + std::to_string(*retryAfter) + " s");
    return true;
}

void ApiServer::Routes() {
    // Default headers go on errors too, so a browser page can read a refusal. Retry-After must be
    // exposed by name, or scripts from another origin cannot see it.
    httplib::Headers cors{{"Access-Control-Allow-Origin", settings_.corsOrigin},
                          {"Access-Control-Expose-Headers", "Retry-After"},
                          {"Vary", "Origin"}};
    http_->set_default_headers(cors);
    // Runs ahead of route matching, so requests for unknown paths count too. Preflights are let
    // through unspent: the browser sends them on its own, and a refused one would block the real
    // call.
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
        if (Limited(requestsByAddress_, request.remote_addr, response)) return httplib::Server::HandlerResponse::Handled;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->Options(R"(/api/v1/.*)", [](const httplib::Request&, httplib::Response& response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    });
    http_->Get("/api/v1/health", [](const httplib::Request&, httplib::Response& response) {
        Answer(response, 200, json{{"ok", true}});
    });
    http_->Post("/api/v1/runs", [this](const auto& request, auto& response) { Submit(request, response); });
    // The pattern is looser than a digest, so a malformed one reaches the handler and gets a 400
    // that explains it, not a bare 404. It must match the whole path, so it does not swallow the
    // replay route below.
    http_->Get(R"(/api/v1/runs/([0-9a-zA-Z]+))", [this](const auto& request, auto& response) { ShowRun(request, response); });
    http_->Get(R"(/api/v1/runs/([0-9a-zA-Z]+)/replay)", [this](const auto& request, auto& response) { ShowReplay(request, response); });
    http_->Get(R"(/api/v1/boards/daily/([0-9a-z-]+))", [this](const auto& request, auto& response) { ShowDailyBoard(request, response); });
    http_->Get(R"(/api/v1/boards/alltime/([a-z]+))", [this](const auto& request, auto& response) { ShowAllTimeBoard(request, response); });
    http_->Get("/api/v1/stats", [this](const auto& request, auto& response) { ShowStats(request, response); });

    // The library's own refusals (413 for a body over the cap, 400 for a broken request, 404)
    // get a reason in the same shape as ours.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The library calls this for error statuses set by our own handlers as well; a body means
        // the reason is already written and must be kept.
        if (!response.body.empty()) return;
        std::string reason = "the request cannot be answered";
        if (response.status == 404) reason = "no such resource";
        if (response.status == 413) reason = "the body is larger than the cap";
        if (response.status == 400) reason = "the request is malformed";
        Refuse(response, response.status, CodeOf(response.status), reason);
    });
    http_->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                    std::exception_ptr failure) {
        // The exception's text goes to the log and not to the client, since it can hold database
        // details. A store failure is told apart as 503, which invites a retry; the rest becomes
        // 500.
        std::string what = "unknown";
        bool storeDown = false;
        try {
            std::rethrow_exception(failure);
        } catch (const StoreError& error) {
            what = error.what();
            storeDown = true;
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        ServerLog::Error(request.method + " " + request.path + ": " + what);
        if (storeDown) Refuse(response, 503, "unavailable", "the leaderboard is unavailable; try again later");
        else Refuse(response, 500, "internal", "the server could not answer; try again later");
    });
}

// Takes a submission through its checks in a fixed order: limits, parsing, token, name, duplicate.
// The first writes to the store come after all of them, so a request refused by one leaves no
// player or run behind.
void ApiServer::Submit(const httplib::Request& request, httplib::Response& response) {
    if (Limited(submitsByAddress_, request.remote_addr, response)) return;
    auto parsed = parser_.Parse(request.body);
    if (auto* problem = std::get_if<RequestProblem>(&parsed)) {
        Refuse(response, problem->status, CodeOf(problem->status), problem->reason);
        return;
    }
    SubmissionRequest& submission = std::get<SubmissionRequest>(parsed);
    const std::string digest = TokenVault::Digest(submission.replay);

    // The player: an existing one proves its token; a first submission names a new one.
    std::optional<PlayerRecord> player;
    std::string newSecret;
    if (!submission.player.empty()) {
        player = store_.FindPlayer(submission.player);
        // An unknown player and a wrong token get the same answer, so it does not reveal which ids
        // exist.
        if (!player || !TokenVault::Matches(submission.token, player->tokenHash)) {
            Refuse(response, 401, "unauthorized", "unknown player or wrong token");
            return;
        }
    }
    if (!submission.name.empty()) {
        if (const auto problem = shared::DisplayName::Problem(submission.name)) {
            Refuse(response, 400, "bad_name", *problem);
            return;
        }
    }
    // Waits until the token is proved; otherwise anyone naming a player could use up that player's
    // allowance.
    if (player && Limited(submitsByPlayer_, player->publicId, response)) return;
    // Looked up before a player is created, so sending a known replay without an id does not add a
    // new player. The 409 carries the run's state, and its reason replaces that of a rejected run.
    if (const auto existing = store_.FindRun(digest)) {
        json body = RunJson(*existing);
        body["error"] = "duplicate";
        body["reason"] = "this replay was already submitted";
        Answer(response, 409, body);
        return;
    }
    if (!player) {
        PlayerRecord created;
        created.publicId = TokenVault::NewPublicId();
        newSecret = TokenVault::NewSecret();
        created.name = submission.name;
        created.id = store_.CreatePlayer(created.publicId, created.name, TokenVault::HashSecret(newSecret));
        player = created;
    } else if (!submission.name.empty() && submission.name != player->name) {
        store_.RenamePlayer(player->id, submission.name);
    }
    // The lookup above can be overtaken by a parallel request, so the insert has the last word on
    // duplicates.
    if (store_.InsertRun(digest, player->id, submission.replay) == InsertOutcome::Duplicate) {
        // Another request with the same bytes won the race.
        Refuse(response, 409, "duplicate", "this replay was already submitted");
        return;
    }

    std::optional<RunRecord> run = store_.FindRun(digest);
    // The wait holds this thread, but a database connection just during each lookup. With
    // waitSeconds 0 the loop is skipped and the answer is normally 202; the client then asks
    // ShowRun. The steady clock keeps the deadline right if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(submission.waitSeconds);
    while (run && (run->status == RunStatus::Pending || run->status == RunStatus::Verifying) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        run = store_.FindRun(digest);
    }
    if (!run) throw StoreError("a run just stored is missing");
    json body = RunJson(*run);
    body["player"] = player->publicId;
    if (!newSecret.empty()) body["token"] = newSecret;  // shown once: only its hash is kept
    if (run->status == RunStatus::Rejected) body["error"] = "not_verified";
    // 201 for a run verified within the wait, 422 for a rejected one, 202 for one still in the
    // queue.
    Answer(response, run->status == RunStatus::Verified ? 201 : StatusOf(*run, 202), body);
}

void ApiServer::ShowRun(const httplib::Request& request, httplib::Response& response) {
    const std::string digest = request.matches[1];
    if (!IsDigest(digest)) return Refuse(response, 400, "bad_request", "a run is named by its 64-hex digest");
    const auto run = store_.FindRun(digest);
    if (!run) return Refuse(response, 404, "not_found", "no such run");
    json body = RunJson(*run);
    if (run->status == RunStatus::Rejected) body["error"] = "not_verified";
    Answer(response, StatusOf(*run, 200), body);
}

void ApiServer::ShowReplay(const httplib::Request& request, httplib::Response& response) {
    const std::string digest = request.matches[1];
    if (!IsDigest(digest)) return Refuse(response, 400, "bad_request", "a run is named by its 64-hex digest");
    const auto run = store_.FindRun(digest);
    // Only verified runs are shown: a refused replay is not passed on.
    if (!run || run->status != RunStatus::Verified) return Refuse(response, 404, "not_found", "no such verified run");
    const auto replay = store_.FindReplay(digest);
    if (!replay) return Refuse(response, 404, "not_found", "no such verified run");
    response.status = 200;
    response.set_content(std::string(replay->begin(), replay->end()), "application/octet-stream");
    // The address contains the digest of the bytes, so the content behind it cannot change and may
    // be cached for a year.
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
}

void ApiServer::ShowDailyBoard(const httplib::Request& request, httplib::Response& response) {
    const std::string day = request.matches[1];
    const std::time_t now = std::time(nullptr);
    std::string date;
    if (day == "today") date = UtcDate(now);
    else if (day == "yesterday") date = UtcDate(now - 24 * 3600);
    else if (day.size() == 10 && day[4] == '-' && day[7] == '-') date = day;
    else return Refuse(response, 400, "bad_request", "the day is today, yesterday or YYYY-MM-DD");
    ShowBoard(server::DailyBoard(date), date, request, response);
}

void ApiServer::ShowAllTimeBoard(const httplib::Request& request, httplib::Response& response) {
    const std::string mode = request.matches[1];
    if (mode != "timed" && mode != "waves" && mode != "daily" && mode != "horde")
        return Refuse(response, 404, "not_found", "no such mode");
    ShowBoard(ModeBoard(mode), mode, request, response);
}

// Writes a board's top rows and, if asked, the player's surroundings. An unknown id, or a player
// without an entry, leaves "you" null and is not an error.
void ApiServer::ShowBoard(const std::string& board, const std::string& label, const httplib::Request& request,
                      httplib::Response& response) {
    json top = json::array();
    for (const BoardRow& row : store_.BoardTop(board, 0, kBoardTop)) top.push_back(RowJson(row));
    json body{{"board", board}, {"label", label}, {"top", top}, {"you", nullptr}};
    if (request.has_param("player")) {
        const std::string publicId = request.get_param_value("player");
        // An id of another length skips the lookup.
        const auto player = publicId.size() == 32 ? store_.FindPlayer(publicId) : std::nullopt;
        const auto rank = player ? store_.BoardRank(board, player->id) : std::nullopt;
        if (rank) {
            json around = json::array();
            // Ranks start at 1 and offsets at 0. Rank 10 gives offset 7 and five rows, ranks 8 to
            // 12; rank 1 would give -2, is raised to 0 and shows ranks 1 to 5.
            const int64_t first = std::max<int64_t>(0, *rank - 1 - kNeighbours);
            for (const BoardRow& row : store_.BoardTop(board, static_cast<int>(first), 2 * kNeighbours + 1))
                around.push_back(RowJson(row));
            body["you"] = json{{"rank", *rank}, {"around", around}};
        }
    }
    Answer(response, 200, body);
}

void ApiServer::ShowStats(const httplib::Request&, httplib::Response& response) {
    const StoreCounts counts = store_.Counts();
    Answer(response, 200,
           json{{"players", counts.players}, {"runs", counts.runs}, {"pending", counts.pending},
                {"verifying", counts.verifying}, {"verified", counts.verified}, {"rejected", counts.rejected},
                {"board_entries", counts.boardEntries}});
}

}  // namespace server

/*
 * Sends finished runs to a leaderboard server and keeps track of what becomes of them, driven by
 * repeated calls to Pump. Submit puts a replay into the on-disk queue; Pump hands out arrived
 * answers, posts the oldest queued run and asks about a sent one. OnSubmitted moves a run from the
 * queue into runs_, where TakeRun or Refuse records its state, and AskRank adds the rank of a
 * verified run. The key from SubmissionQueue::KeyOf ties queue file and record together locally,
 * while the server's digest names the run in URLs.
 */
#include "online/Leaderboard.h"
#include <chrono>
#include <limits>
#include <fmt/format.h>
#include "online/ServerAddress.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "shared/DisplayName.h"

namespace hexfall {
namespace {

constexpr size_t kMaxReplayBytes = 256 * 1024;  // what the server takes
constexpr int kRequestSeconds = 10;

// A function-local static, so the holder exists from its first use whichever source file asks for
// it first.
std::unique_ptr<Leaderboard>& ActiveBoard() {
    static std::unique_ptr<Leaderboard> active;
    return active;
}

// The steady clock does not jump when the system time is set, so a retry delay cannot be stretched
// or cut short. Its zero point is arbitrary; compare these values with each other, not with a
// date.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes, full or not, becomes four characters. A replay of 262144 bytes
    // gives 262146 / 3 * 4 = 349528 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits, with zeros for missing ones, and cuts them into
        // four 6-bit digits. The single byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so
        // "TQ==".
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Exactly 64 lowercase hex digits; uppercase fails. This is checked before a digest is put into a
// URL path, so no slash or query character can get in that way.
bool IsDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The server's reason, else a plain one for the status.
std::string ReasonOf(const platform::HttpAnswer& answer) {
    if (!answer.answered()) return answer.error;
    const auto body = platform::Json::Parse(answer.body);
    const std::string reason = body ? (*body)["reason"].Text() : "";
    // An answer without a usable "reason", such as an HTML error page, still gives a readable
    // text: status 503 becomes "the server answered 503".
    return reason.empty() ? fmt::format("the server answered {}", answer.status) : reason;
}

BoardRow RowOf(const platform::Json& row) {
    BoardRow out;
    out.rank = row["rank"].Integer();
    out.name = row["name"].Text();
    out.run = row["run"].Text();
    out.survivalSeconds = row["survival_seconds"].Number();
    out.level = row["level"].Integer();
    out.kills = row["kills"].Integer();
    return out;
}

// Where a verified run ranks: the day's board for a ranked daily attempt, else its mode's.
std::string BoardOf(const platform::Json& run) {
    const std::string daily = run["daily"].Text();
    if (!daily.empty() && run["ranked"].Bool()) return "daily/" + daily;
    return "alltime/" + run["mode"].Text("timed");
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. files_
// has to stay declared before queue_, identity_ and runs_, which read their paths from it.
Leaderboard::Leaderboard(std::string server, Files files)
    : clock(SteadySeconds),
      server_(std::move(server)),
      files_(std::move(files)),
      queue_(files_.queueFolder),
      identity_(PlayerIdentity::Load(files_.identity)),
      runs_(SubmittedRuns::Load(files_.runs)) {}

Leaderboard* Leaderboard::Active() { return ActiveBoard().get(); }

void Leaderboard::StartActive(const std::string& server) {
    // The old board is destroyed before the new one is built, so two boards never work on the same
    // files at once. With an empty server the old one is still dropped and Active() becomes null.
    ActiveBoard().reset();
    if (!server.empty()) ActiveBoard() = std::make_unique<Leaderboard>(server, Files{});
}

void Leaderboard::StartActive(const std::string& server, Files files) {
    ActiveBoard().reset();
    if (!server.empty()) ActiveBoard() = std::make_unique<Leaderboard>(server, std::move(files));
}

void Leaderboard::StopActive() { ActiveBoard().reset(); }

void Leaderboard::PumpActive() {
    if (Leaderboard* board = Active()) board->Pump();
}

// Checks the replay, then queues it and returns its key without waiting for the network; the
// sending happens in a later Pump. Submitting the same bytes twice is harmless: a waiting run
// keeps its queue file, and one already sent just gives back its key.
platform::Result<std::string> Leaderboard::Submit(const std::vector<uint8_t>& replay) {
    using R = platform::Result<std::string>;
    if (replay.empty()) return R::Fail("the replay is empty");
    if (replay.size() > kMaxReplayBytes) return R::Fail("the replay is larger than the server takes");
    const std::string key = SubmissionQueue::KeyOf(replay);
    // Only a refused run may be sent again. One in the Sent or Verified state is not queued a
    // second time.
    if (const SubmittedRun* known = runs_.Find(key); known && known->state != SubmittedRun::State::Refused)
        return R::Ok(key);  // sent already: the server would only say so
    auto added = queue_.Add(replay);
    if (!added) return added;
    if (runs_.Find(key)) {
        // A refused run tried again starts over.
        SubmittedRun fresh;
        fresh.state = SubmittedRun::State::Sent;
        // TakeRun starts from the stored record, so without this reset the old refusal reason
        // would be carried into the new attempt.
        runs_.Put(key, fresh);
    }
    // SendNext sets nextTry_ to infinity when it finds the queue empty. Without this call the new
    // run would stay in the folder unsent.
    RetryNow();
    return added;
}

platform::Result<std::string> Leaderboard::SubmitFile(const std::string& replayPath) {
    auto bytes = platform::ReadFileBytes(replayPath, kMaxReplayBytes + 1);
    if (!bytes) return platform::Result<std::string>::Fail("the replay cannot be read: " + bytes.error());
    return Submit(bytes.value());
}

// The key comes from the file's contents, so a renamed or copied replay still finds its state.
std::string Leaderboard::KeyOfFile(const std::string& replayPath) {
    auto bytes = platform::ReadFileBytes(replayPath, kMaxReplayBytes + 1);
    return bytes ? SubmissionQueue::KeyOf(bytes.value()) : std::string();
}

std::string Leaderboard::StateText(const std::string& key) const {
    if (key.empty()) return "";
    // The queue is asked first because a refused run that was submitted again is in both places,
    // and the waiting attempt is the one to show.
    if (queue_.Contains(key)) return "Queued";
    const SubmittedRun* run = runs_.Find(key);
    if (!run) return "";
    switch (run->state) {
        case SubmittedRun::State::Verified: return run->rank > 0 ? fmt::format("Verified #{}", run->rank) : "Verified";
        case SubmittedRun::State::Refused: return "Refused: " + run->reason;
        case SubmittedRun::State::Sent: break;
    }
    return "Sent";
}

std::string Leaderboard::StateTextOfFile(const std::string& replayPath) const { return StateText(KeyOfFile(replayPath)); }

std::string Leaderboard::ChooseName(const std::string& name) {
    // PlayerIdentity::Load applies the same check, so a name accepted here is not taken for damage
    // at the next start.
    if (auto problem = shared::DisplayName::Problem(name)) return *problem;
    identity_.name = name;
    if (platform::Status saved = identity_.Save(files_.identity); !saved) {
        platform::Log::Warning("the chosen name is not kept: " + saved.error());
        return "the name cannot be kept: " + saved.error();
    }
    // Pump holds queued runs back while there is no name; now they can go out at the next call.
    RetryNow();
    return "";
}

// Answers are delivered first, so a handler that clears sending_ or checking_ lets the next
// request start in this same call. At most one submission and one check are under way at a time;
// board and replay reads are not limited by these flags.
void Leaderboard::Pump() {
    client_.Deliver();
    const double now = clock();
    if (!sending_ && !NeedsName() && now >= nextTry_) SendNext();
    if (!checking_ && now >= nextCheck_) CheckSentRuns();
}

void Leaderboard::SendNext() {
    const std::vector<std::string> keys = queue_.Keys();
    // Nothing queued: the folder is read again only when a run is added (every frame otherwise).
    if (keys.empty()) {
        nextTry_ = std::numeric_limits<double>::infinity();
        return;
    }
    // The run stays in the queue until its answer is handled, so a restart in between sends it
    // again instead of losing it. sending_ keeps the same front key from being posted twice
    // meanwhile.
    const std::string key = keys.front();
    auto replay = queue_.Read(key);
    if (!replay) return;  // set aside by the next Keys()
    std::string body = "{\"replay\":\"" + Base64(replay.value()) + "\",\"wait_seconds\":0";
    // Before the first accepted run there is no player to name, and the server's answer brings the
    // new id and token. Sending one run at a time lets the next request already carry them.
    if (identity_.registered())
        body += ",\"player\":" + platform::Json::Quote(identity_.player) + ",\"token\":" + platform::Json::Quote(identity_.token);
    body += ",\"name\":" + platform::Json::Quote(identity_.name) + "}";
    platform::HttpRequest request;
    request.method = "POST";
    request.url = Url("/api/v1/runs");
    request.body = std::move(body);
    request.timeoutSeconds = kRequestSeconds;
    request.maxAnswerBytes = 64 * 1024;
    sending_ = true;
    client_.Send(std::move(request), [this, key](const platform::HttpAnswer& answer) {
        sending_ = false;
        OnSubmitted(key, answer);
    });
}

// Decides whether a run leaves the queue. Silence, 5xx, 429 or an unreadable success keeps it for
// later; a readable 200, 201, 202 or 409 records its state; other statuses refuse it for good.
void Leaderboard::OnSubmitted(const std::string& key, const platform::HttpAnswer& answer) {
    // No answer, the server down, or asked to slow down: the run waits in the queue.
    if (!answer.answered() || answer.status >= 500 || answer.status == 429) return Postpone(answer);
    reachable_ = true;
    // The server is working again, so the backoff starts over and the next queued run may go at
    // the next Pump.
    retryDelay_ = 0;
    nextTry_ = 0;
    const auto body = platform::Json::Parse(answer.body);
    if (answer.status == 200 || answer.status == 201 || answer.status == 202 || answer.status == 409) {
        // A success status whose body is no JSON object says nothing about the run, so it stays
        // queued. retryDelay_ was just cleared, which makes this wait the first step of 2 seconds.
        if (!body || !body->isObject()) return Postpone(answer);
        // A first run makes the player: keep the token before the run leaves the queue.
        const std::string player = (*body)["player"].Text(), token = (*body)["token"].Text();
        if (!token.empty() && !player.empty()) {
            identity_.player = player;
            identity_.token = token;
            if (platform::Status saved = identity_.Save(files_.identity); !saved)
                platform::Log::Error("the leaderboard player is not kept: " + saved.error());
        }
        // The state is recorded before the queue file goes. Stopping between the two leaves a run
        // that is sent again, not one that has vanished.
        TakeRun(key, *body);
        queue_.Remove(key);
        return;
    }
    // Any other refusal is final: sending the same again would be refused again.
    Refuse(key, ReasonOf(answer));
    queue_.Remove(key);
}

void Leaderboard::Postpone(const platform::HttpAnswer& answer) {
    reachable_ = answer.answered() && answer.status < 500;
    lastProblem_ = ReasonOf(answer);
    // The delay doubles with each failure in a row up to the limit: 2, 4, 8, 16, 32, then 60
    // seconds.
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetrySeconds : std::min(kLongestRetrySeconds, retryDelay_ * 2);
    double delay = retryDelay_;
    if (answer.status == 429 && !answer.retryAfter.empty()) {
        try {
            // The server may ask for a longer wait than the backoff, but not beyond 60 seconds:
            // "30" after a first failure gives max(2, min(60, 30)) = 30. retryDelay_ itself is
            // untouched, so doubling continues from 2. A header that does not start with a number
            // makes stod throw, and the backoff delay stands.
            delay = std::max(delay, std::min(kLongestRetrySeconds, std::stod(answer.retryAfter)));
        } catch (...) {
        }
    }
    nextTry_ = clock() + delay;
}

// Turns the server's view of a run into its stored state, for both the submission's answer and
// later checks. A status other than "rejected" or "verified" counts as still waiting, so
// CheckSentRuns keeps asking.
void Leaderboard::TakeRun(const std::string& key, const platform::Json& body) {
    const std::string status = body["status"].Text();
    SubmittedRun run;
    // Starts from the known record so that a digest learned earlier survives an answer that leaves
    // it out.
    if (const SubmittedRun* known = runs_.Find(key)) run = *known;
    run.digest = body["run"].Text(run.digest);
    if (status == "rejected") {
        run.state = SubmittedRun::State::Refused;
        run.reason = body["reason"].Text("the server could not verify the run");
        platform::Log::Warning("the leaderboard refused a run: " + run.reason);
    } else if (status == "verified") {
        run.state = SubmittedRun::State::Verified;
        run.board = BoardOf(body);
    } else {
        run.state = SubmittedRun::State::Sent;
    }
    runs_.Put(key, run);
    SaveRuns();
    // Comes after Put because AskRank looks the run up by key and needs the board just stored.
    if (run.state == SubmittedRun::State::Verified) AskRank(key);
}

void Leaderboard::Refuse(const std::string& key, const std::string& reason) {
    // A new record replaces the old one whole. Its Refused state ends the checks and lets Submit
    // accept the same replay again.
    SubmittedRun run;
    run.state = SubmittedRun::State::Refused;
    run.reason = reason;
    platform::Log::Warning("the leaderboard refused a run: " + reason);
    runs_.Put(key, run);
    SaveRuns();
}

// Runs sent but not checked yet, one question at a time.
void Leaderboard::CheckSentRuns() {
    for (const auto& [key, run] : runs_.all()) {
        if (run.state != SubmittedRun::State::Sent || !IsDigest(run.digest)) continue;
        platform::HttpRequest request;
        request.url = Url("/api/v1/runs/" + run.digest);
        request.timeoutSeconds = kRequestSeconds;
        request.maxAnswerBytes = 64 * 1024;
        checking_ = true;
        // The key is copied into the handler, since the loop's reference into runs_ need not
        // outlive this call.
        client_.Send(std::move(request), [this, key = key](const platform::HttpAnswer& answer) {
            checking_ = false;
            // Set before the body is looked at, so an unreadable answer also waits its turn
            // instead of being followed by a new question at once.
            nextCheck_ = clock() + kCheckEverySeconds;
            // A server that does not answer is asked again no sooner than a queued run is resent.
            if (!answer.answered() || answer.status >= 500) {
                nextCheck_ = clock() + std::max(kCheckEverySeconds, retryDelay_);
                return;
            }
            const auto body = platform::Json::Parse(answer.body);
            // This test comes before the 404 one on purpose: a 404 page that is no JSON object
            // leaves the run as it is, and only one with a JSON object ends it.
            if (!body || !body->isObject()) return;
            if (answer.status == 404) return Refuse(key, "the server no longer knows this run");
            TakeRun(key, *body);
        });
        return;
    }
    // No run is waiting for a check; look again in 2 seconds rather than walk the list on every
    // call.
    nextCheck_ = clock() + kCheckEverySeconds;
}

// The rank is read from the board's answer for this player, so an unregistered player has none to
// ask for. If the read fails or gives no rank, the run simply stays "Verified" without a number.
void Leaderboard::AskRank(const std::string& key) {
    const SubmittedRun* run = runs_.Find(key);
    if (!run || run->board.empty() || !identity_.registered()) return;
    ReadBoard(run->board, [this, key](const BoardReading& reading) {
        if (reading.yourRank <= 0) return;
        // The run is looked up again because the answer comes later, when the earlier pointer may
        // no longer hold.
        if (const SubmittedRun* known = runs_.Find(key)) {
            SubmittedRun ranked = *known;
            ranked.rank = reading.yourRank;
            runs_.Put(key, ranked);
            SaveRuns();
        }
    });
}

void Leaderboard::ReadBoard(const std::string& board, std::function<void(const BoardReading&)> onRead) {
    platform::HttpRequest request;
    request.url = Url("/api/v1/boards/" + board + (identity_.registered() ? "?player=" + identity_.player : ""));
    request.timeoutSeconds = kRequestSeconds;
    request.maxAnswerBytes = 256 * 1024;
    client_.Send(std::move(request), [this, onRead = std::move(onRead)](const platform::HttpAnswer& answer) {
        BoardReading reading;
        const auto body = answer.answered() ? platform::Json::Parse(answer.body) : std::nullopt;
        if (!answer.answered() || answer.status >= 500) {
            reading.offline = true;
            reading.error = ReasonOf(answer);
        } else if (answer.status != 200 || !body || !body->isObject()) {
            reading.error = ReasonOf(answer);
        } else {
            reading.label = (*body)["label"].Text();
            for (const auto& row : (*body)["top"].items()) reading.top.push_back(RowOf(row));
            const platform::Json& you = (*body)["you"];
            reading.yourRank = you["rank"].Integer();
            for (const auto& row : you["around"].items()) reading.around.push_back(RowOf(row));
        }
        // Board reads also update reachable(). A 404 counts as reachable, because the server did
        // answer. This is set before onRead runs, so the callback sees the new value.
        reachable_ = !reading.offline;
        if (onRead) onRead(reading);
    });
}

// A malformed digest is reported through onFetched before this call returns; other outcomes come
// with the request's answer. Callers must be ready for both.
void Leaderboard::FetchReplay(const std::string& run,
                              std::function<void(const platform::Result<std::vector<uint8_t>>&)> onFetched) {
    using R = platform::Result<std::vector<uint8_t>>;
    if (!IsDigest(run)) {
        if (onFetched) onFetched(R::Fail("not a run of the leaderboard"));
        return;
    }
    platform::HttpRequest request;
    request.url = Url("/api/v1/runs/" + run + "/replay");
    request.timeoutSeconds = kRequestSeconds;
    request.maxAnswerBytes = kMaxReplayBytes;
    client_.Send(std::move(request), [onFetched = std::move(onFetched)](const platform::HttpAnswer& answer) {
        if (!onFetched) return;
        if (answer.status != 200) return onFetched(R::Fail(ReasonOf(answer)));
        onFetched(R::Ok(std::vector<uint8_t>(answer.body.begin(), answer.body.end())));
    });
}

// A failed save is only logged: the states in memory stay in use until the game closes.
void Leaderboard::SaveRuns() {
    if (platform::Status saved = runs_.Save(files_.runs); !saved)
        platform::Log::Warning("the sent runs' states are not kept: " + saved.error());
}

}  // namespace hexfall

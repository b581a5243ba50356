#pragma once
// The game's side of the online leaderboard: submits finished runs (through a queue in the data
// folder that survives restarts and waits out a server that does not answer), follows each
// until the server has checked it, and reads the boards and the replays they show. Answers are
// handled in Pump(), between frames; nothing here is part of a run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "online/PlayerIdentity.h"
#include "online/SubmissionQueue.h"
#include "online/SubmittedRuns.h"
#include "platform/io/Result.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Json.h"

namespace hexfall {

struct BoardRow {
    int64_t rank = 0;
    std::string name;
    std::string run;  // its digest: WATCH fetches its replay by it
    double survivalSeconds = 0;
    int64_t level = 0;
    int64_t kills = 0;
};

struct BoardReading {
    bool offline = false;  // no answer, or the server is down: the panel says "Offline"
    std::string error;     // why there is no board
    std::string label;     // the day or the mode
    std::vector<BoardRow> top;
    int64_t yourRank = 0;  // 0: the player is not on this board
    std::vector<BoardRow> around;  // the runs either side of the player's
};

class Leaderboard {
public:
    struct Files {
        std::string queueFolder = SubmissionQueue::DefaultFolder();
        std::string identity = PlayerIdentity::DefaultPath();
        std::string runs = SubmittedRuns::DefaultPath();
    };
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 60;
    static constexpr double kCheckEverySeconds = 2;  // while a sent run waits for its check

    Leaderboard(std::string server, Files files);

    // The one the game uses, made from ServerAddress; none when no server is set.
    static Leaderboard* Active();
    static void StartActive(const std::string& server);
    static void StartActive(const std::string& server, Files files);
    static void StopActive();
    static void PumpActive();

    // Queues the run for sending; its key, or why it could not be queued.
    platform::Result<std::string> Submit(const std::vector<uint8_t>& replay);
    platform::Result<std::string> SubmitFile(const std::string& replayPath);
    // "Queued", "Sent", "Verified #3", "Verified", "Refused: <reason>"; "" for a run never submitted.
    std::string StateText(const std::string& key) const;
    std::string StateTextOfFile(const std::string& replayPath) const;
    // The key a replay file has (its bytes' digest), "" when it cannot be read.
    static std::string KeyOfFile(const std::string& replayPath);

    // A first submission needs a display name.
    bool NeedsName() const { return identity_.name.empty(); }
    const std::string& name() const { return identity_.name; }
    // Takes the name (sent with the next run); why it is refused, "" when taken.
    std::string ChooseName(const std::string& name);

    // `board` is "daily/today", "daily/yesterday" or "alltime/<mode>".
    void ReadBoard(const std::string& board, std::function<void(const BoardReading&)> onRead);
    void FetchReplay(const std::string& run, std::function<void(const platform::Result<std::vector<uint8_t>>&)> onFetched);

    // Delivers answers, sends the next queued run when it is due, asks after runs being checked.
    void Pump();
    // Sends the next queued run at the next Pump, without waiting out the retry delay.
    void RetryNow() { nextTry_ = 0; }

    size_t queued() { return queue_.Keys().size(); }
    bool busy() const { return client_.pending() > 0; }
    // The server answered the last request (false before the first answer).
    bool reachable() const { return reachable_; }
    const std::string& lastProblem() const { return lastProblem_; }
    const std::string& server() const { return server_; }
    // Seconds for the retry delays; a steady clock unless a test sets one.
    std::function<double()> clock;

private:
    void SendNext();
    void OnSubmitted(const std::string& key, const platform::HttpAnswer& answer);
    void TakeRun(const std::string& key, const platform::Json& body);
    void Refuse(const std::string& key, const std::string& reason);
    void Postpone(const platform::HttpAnswer& answer);
    void CheckSentRuns();
    void AskRank(const std::string& key);
    void SaveRuns();
    std::string Url(const std::string& path) const { return server_ + path; }

    std::string server_;
    Files files_;
    platform::HttpClient client_;
    SubmissionQueue queue_;
    PlayerIdentity identity_;
    SubmittedRuns runs_;
    bool sending_ = false;
    bool checking_ = false;
    double nextTry_ = 0;
    double retryDelay_ = 0;
    double nextCheck_ = 0;
    bool reachable_ = false;
    std::string lastProblem_;
};

}  // namespace hexfall

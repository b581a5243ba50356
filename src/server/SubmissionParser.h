#pragma once
// The body of POST /api/v1/runs: JSON with the replay in base64, and either the player's id and
// token, or (a first submission) the display name for a new player.
//   {"replay": "<base64>", "player": "<id>", "token": "<secret>", "name": "Ada", "wait_seconds": 10}
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace server {

struct SubmissionRequest {
    std::vector<uint8_t> replay;
    std::string player;  // empty: create a player
    std::string token;
    std::string name;    // required for a new player; renames an existing one
    int waitSeconds = 0; // how long the answer may wait for the verification
};

struct RequestProblem {
    int status;  // the HTTP status to answer with
    std::string reason;
};

class SubmissionParser {
public:
    static constexpr int kMaxWaitSeconds = 20;

    explicit SubmissionParser(size_t maxReplayBytes) : maxReplayBytes_(maxReplayBytes) {}

    std::variant<SubmissionRequest, RequestProblem> Parse(const std::string& body) const;

private:
    size_t maxReplayBytes_;
};

}  // namespace server

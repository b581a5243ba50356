/*
 * Turns the body of a submission into a checked request, or into the HTTP status and reason to
 * refuse it with. The replay comes first, with its size tested before and after decoding, then the
 * player fields, then the waiting time; the first problem found ends the work. Only the form of
 * the id and token is checked here, not whether they belong together.
 */
#include "server/SubmissionParser.h"
#include <nlohmann/json.hpp>
#include <sodium.h>

namespace server {

namespace {

// Lowercase only, matching the hex that TokenVault produces.
bool IsHex(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::variant<SubmissionRequest, RequestProblem> SubmissionParser::Parse(const std::string& body) const {
    using nlohmann::json;
    // No exceptions: a malformed body is an answer, not an error path.
    const json document = json::parse(body, nullptr, false);
    if (document.is_discarded()) return RequestProblem{400, "the body is not JSON"};
    if (!document.is_object()) return RequestProblem{400, "the body must be a JSON object"};

    const auto field = [&](const char* name) -> const json* {
        const auto it = document.find(name);
        return it == document.end() ? nullptr : &*it;
    };
    SubmissionRequest request;
    const json* replay = field("replay");
    if (!replay || !replay->is_string()) return RequestProblem{400, "\"replay\" (base64 text) is missing"};
    const auto& encoded = replay->get_ref<const std::string&>();
    // Base64 of the cap, rounded up: anything longer is too large before it is decoded.
    if (encoded.size() > (maxReplayBytes_ + 2) / 3 * 4 + 4)
        return RequestProblem{413, "the replay is larger than " + std::to_string(maxReplayBytes_ / 1024) + " KB"};
    // Room for whole groups of four plus a partial one: 1336 characters give 1005 bytes. It is cut
    // to the decoded size below.
    request.replay.resize(encoded.size() / 4 * 3 + 3);
    size_t decoded = 0;
    const char* end = nullptr;
    // Given an `end` pointer, libsodium reports where it stopped instead of failing on trailing
    // characters, so the comparison is what rejects them.
    if (sodium_base642bin(request.replay.data(), request.replay.size(), encoded.data(), encoded.size(), nullptr,
                          &decoded, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != encoded.data() + encoded.size())
        return RequestProblem{400, "\"replay\" is not valid base64"};
    request.replay.resize(decoded);
    if (request.replay.empty()) return RequestProblem{400, "the replay is empty"};
    // The earlier test is rounded up: a cap of 1000 bytes lets 1340 characters through, which can
    // hold 1005 bytes.
    if (request.replay.size() > maxReplayBytes_)
        return RequestProblem{413, "the replay is larger than " + std::to_string(maxReplayBytes_ / 1024) + " KB"};

    // False only for a wrong type; a missing or null field leaves `out` empty.
    const auto text = [&](const char* name, std::string& out) -> bool {
        const json* value = field(name);
        if (!value || value->is_null()) return true;
        if (!value->is_string()) return false;
        out = value->get<std::string>();
        return true;
    };
    if (!text("player", request.player)) return RequestProblem{400, "\"player\" must be text"};
    if (!text("token", request.token)) return RequestProblem{400, "\"token\" must be text"};
    if (!text("name", request.name)) return RequestProblem{400, "\"name\" must be text"};
    if (!request.player.empty() && !IsHex(request.player, 32))
        return RequestProblem{400, "\"player\" is not a player id"};
    if (!request.player.empty() && !IsHex(request.token, 64))
        return RequestProblem{401, "unknown player or wrong token"};
    if (request.player.empty() && request.name.empty())
        return RequestProblem{400, "a first submission needs a \"name\""};

    if (const json* wait = field("wait_seconds"); wait && !wait->is_null()) {
        if (!wait->is_number_integer()) return RequestProblem{400, "\"wait_seconds\" must be a whole number"};
        // Checked as 64 bits before narrowing, since 4294967297 cast straight to int would pass as
        // 1.
        const auto seconds = wait->get<int64_t>();
        if (seconds < 0 || seconds > kMaxWaitSeconds)
            return RequestProblem{400, "\"wait_seconds\" must be 0 to " + std::to_string(kMaxWaitSeconds)};
        request.waitSeconds = static_cast<int>(seconds);
    }
    return request;
}

}  // namespace server

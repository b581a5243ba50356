// The server's submission parser and display-name check on arbitrary bytes: no crash; a body
// it accepts holds a replay within the cap, and the same replay sent again in a body of our own
// reads back byte for byte; a name it accepts keeps the rules.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <string>
#include "shared/DisplayName.h"
#include "server/SubmissionParser.h"

namespace {
constexpr size_t kCap = 4096;

std::string Base64(const std::vector<uint8_t>& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return sodium_init() >= 0 ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const server::SubmissionParser parser(kCap);
    const auto parsed = parser.Parse(body);
    if (const auto* request = std::get_if<server::SubmissionRequest>(&parsed)) {
        if (request->replay.empty() || request->replay.size() > kCap) std::abort();
        if (request->waitSeconds < 0 || request->waitSeconds > server::SubmissionParser::kMaxWaitSeconds) std::abort();
        if (request->player.empty() && request->name.empty()) std::abort();
        const nlohmann::json again{{"replay", Base64(request->replay)}, {"name", "Ada"}};
        const auto reread = parser.Parse(again.dump());
        const auto* second = std::get_if<server::SubmissionRequest>(&reread);
        if (!second || second->replay != request->replay) std::abort();
    } else {
        const auto& problem = std::get<server::RequestProblem>(parsed);
        if (problem.status < 400 || problem.status > 499 || problem.reason.empty()) std::abort();
    }

    if (!shared::DisplayName::Problem(body)) {
        if (body.size() < shared::DisplayName::kMinLength || body.size() > shared::DisplayName::kMaxLength) std::abort();
        for (unsigned char c : body) {
            if (c < 0x20 || c >= 0x7f) std::abort();
        }
    }
    return 0;
}

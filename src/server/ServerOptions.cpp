/*
 * Turns the command line into a ServerOptions, or into an error text for the caller to print.
 * Parse takes an optional role word, then walks the flags from left to right, writing values over
 * the defaults, so a repeated flag keeps its last value. Numbers go through ToInt with a range for
 * each flag, and the first bad argument ends the parse. The rule that ties two flags together is
 * checked after the loop, when their order no longer matters.
 */
#include "server/ServerOptions.h"
#include <charconv>

namespace server {

namespace {

// Accepts a number only when it fills the whole text: "12x", " 12", "+12" and an empty string
// fail, as does one too large for int. `out` is written only on success, so a default survives a
// refused value.
bool ToInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

// The defaults and bursts quoted here are plain text, not taken from the option fields, so a
// changed default has to be changed here too.
const char* ServerOptions::Usage() {
    return "usage: hexfall-server [serve|worker] [options]\n"
           "  --database DB              a folder for SQLite (default leaderboard-data), or postgresql://...\n"
           "  --listen HOST:PORT         where the API listens (default 127.0.0.1:8787; port 0 picks one)\n"
           "  --port-file PATH           write the port listened on to PATH\n"
           "  --workers N                verification workers in this process (serve: 1 with SQLite,\n"
           "                             0 with PostgreSQL; worker: 1)\n"
           "  --verifier PATH            the game binary that re-simulates replays (default: hexfall\n"
           "                             next to this program)\n"
           "  --scratch DIR              where replays are written for the verifier (default: under TMPDIR)\n"
           "  --user NAME                started by root: run as NAME (root without it is refused)\n"
           "  --cors-origin ORIGIN       the web build's origin (default *)\n"
           "  --verify-seconds N         wall-time limit of one verification (default 30)\n"
           "  --verify-memory-mb N       address-space limit of the verifier, 0 for none (default 1024)\n"
           "  --lease-seconds N          how long a claimed job is held before another worker may take it\n"
           "                             (default 60; more than --verify-seconds)\n"
           "  --max-replay-kb N          the largest replay accepted (default 128)\n"
           "  --submits-per-minute N     per address (default 30, bursts of 10)\n"
           "  --player-submits-per-minute N  per player (default 12, bursts of 6)\n"
           "  --requests-per-minute N    any request, per address (default 600, bursts of 120)\n"
           "  --threads N                connections served at once (default 256)\n"
           "  --read-timeout-seconds N   a client that sends nothing for N s is dropped (default 5)\n"
           "  --quiet                    log errors only\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    size_t i = 0;
    // The role word counts only as the first argument; without one, parsing starts straight at the
    // flags and the role keeps its default.
    if (i < args.size() && args[i] == "serve") ++i;
    else if (i < args.size() && args[i] == "worker") {
        options.role = Role::Worker;
        ++i;
    }
    int perMinute = 0;
    const auto rate = [&](const std::string& value, double& rateOut, double& burstOut) {
        if (!ToInt(value, 1, 10000000, perMinute)) return false;
        rateOut = perMinute;
        // A given rate also sets its burst, to a third of it: 30 per minute allows 10 at once. For
        // 1 or 2 per minute the floor of 1 applies, so a single request can still pass.
        burstOut = std::max(1.0, perMinute / 3.0);
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Flags without a value are handled before the check for a following argument, so they may
        // stand last.
        if (flag == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            // An empty error beside an empty result is how main tells a request for help from a
            // mistake.
            error.clear();
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument: " + flag;
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, even one that starts with dashes;
        // ++i keeps the loop from reading it again as a flag.
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--database") options.database = value;
        else if (flag == "--listen") {
            // Splits at the last colon, since the host may contain colons itself: "::1:8787" gives
            // host "::1" and port 8787. Without a colon the value is refused.
            const auto colon = value.rfind(':');
            ok = colon != std::string::npos && ToInt(value.substr(colon + 1), 0, 65535, options.port);
            if (ok) options.host = value.substr(0, colon);
        } else if (flag == "--port-file") options.portFile = value;
        else if (flag == "--workers") ok = ToInt(value, 0, 256, options.workers);
        else if (flag == "--verifier") options.verifierPath = value;
        else if (flag == "--scratch") options.scratchFolder = value;
        else if (flag == "--user") options.user = value;
        else if (flag == "--cors-origin") options.api.corsOrigin = value;
        else if (flag == "--verify-seconds") ok = ToInt(value, 1, 3600, options.limits.wallSeconds);
        else if (flag == "--verify-memory-mb") ok = ToInt(value, 0, 1 << 20, options.limits.memoryMegabytes);
        else if (flag == "--lease-seconds") ok = ToInt(value, 1, 86400, options.worker.leaseSeconds);
        else if (flag == "--max-replay-kb") {
            int kb = 0;
            ok = ToInt(value, 1, 16384, kb);
            options.api.maxReplayBytes = static_cast<size_t>(kb) * 1024;
            // Room for a replay grown by a third, as base64 makes it, plus 16 KiB for the rest of
            // the body: 128 KB gives 131072 replay bytes and 174762 + 16384 = 191146 body bytes.
            options.api.maxBodyBytes = options.api.maxReplayBytes * 4 / 3 + 16 * 1024;
        } else if (flag == "--submits-per-minute")
            ok = rate(value, options.api.submitsPerMinutePerAddress, options.api.submitBurstPerAddress);
        else if (flag == "--player-submits-per-minute")
            ok = rate(value, options.api.submitsPerMinutePerPlayer, options.api.submitBurstPerPlayer);
        else if (flag == "--requests-per-minute")
            ok = rate(value, options.api.requestsPerMinutePerAddress, options.api.requestBurstPerAddress);
        else if (flag == "--threads") ok = ToInt(value, 1, 4096, options.api.threads);
        else if (flag == "--read-timeout-seconds") ok = ToInt(value, 1, 300, options.api.readTimeoutSeconds);
        else {
            error = "unknown option: " + flag;
            return std::nullopt;
        }
        // One place reports values refused by the chain above. Fields it may already have changed
        // do not matter, as the options are dropped.
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    // A lease that ran out during a verification would let a second worker claim the same job.
    // Equal values are refused too, so --verify-seconds 60 with --lease-seconds 60 fails while 61
    // passes. Raising only the verification limit can fail here against the default lease.
    if (options.worker.leaseSeconds <= options.limits.wallSeconds) {
        error = "--lease-seconds must be more than --verify-seconds";
        return std::nullopt;
    }
    return options;
}

}  // namespace server

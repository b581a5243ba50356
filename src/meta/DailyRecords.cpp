/*
 * Keeps each day's attempt count, ranked result and best result in a line-based text file. The
 * constructor loads the main file, or the backup when the main one is absent or damaged;
 * RecordAttempt changes only the map in memory, and Save writes it out. Text and Parse mirror each
 * other: a header, a "day" line followed by its "ranked" and "best" lines, and an "end" line with
 * the number of days. A change to one needs the matching change in the other.
 */
#include "meta/DailyRecords.h"
#include <fmt/format.h>
#include "meta/DailyChallenge.h"
#include "meta/SaveStore.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/io/AtomicFile.h"

namespace hexfall {
namespace {

constexpr std::string_view kHeader = "hexfall daily 1";
constexpr size_t kMaxFileBytes = 4u << 20;  // some 30,000 days

// Splits at single spaces into at most `most` pieces, the last keeping whatever is left: "day
// 2027-01-02 attempts 3" with most = 2 gives "day" and "2027-01-02 attempts 3".
std::vector<std::string_view> Words(std::string_view line, size_t most) {
    std::vector<std::string_view> words;
    while (!line.empty() && words.size() + 1 < most) {
        size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) return words;
        line.remove_prefix(space + 1);
    }
    words.push_back(line);  // the rest, spaces and all (a replay's name)
    return words;
}

bool ParseWhole(std::string_view text, int32_t& out) {
    // Nine digits keep v at 999999999 or less, inside int32_t, so the loop needs no overflow test.
    if (text.empty() || text.size() > 9) return false;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// "TIME LEVEL KILLS REPLAY", the replay's name possibly empty.
bool ParseResult(std::string_view rest, DailyResult& out) {
    auto w = Words(rest, 4);
    // An empty replay name still makes four words: "61.5 7 240 " ends in a space, and Words pushes
    // the empty rest after it. Without that space there are three, and the line fails.
    if (w.size() != 4) return false;
    // The comma expression stores the name and yields true. A failure can leave `out` partly
    // filled, which is why Parse reads into a local first.
    return platform::ParseFloat(w[0], out.time) && out.time >= 0 && ParseWhole(w[1], out.level) &&
           ParseWhole(w[2], out.kills) && (out.replay = std::string(w[3]), true);
}

std::string ResultLine(const char* kind, const DailyResult& r) {
    return fmt::format("{} {} {} {} {}\n", kind, r.time, r.level, r.kills, r.replay);
}

// A line break in a name would end the line early: the file keeps printable names only.
std::string PrintableName(const std::string& name) {
    std::string out;
    // The cast lets bytes from 0x80 up pass, so UTF-8 names stay whole; as signed chars they would
    // be negative and dropped.
    for (char c : name)
        if (uint8_t(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

}  // namespace

std::string DailyRecords::DefaultPath() { return SaveFolder() + "/" + kFileName; }

DailyRecords::DailyRecords(std::string path) : path_(std::move(path)) { Load(); }

void DailyRecords::Load() {
    for (const std::string& file : {path_, path_ + ".bak"}) {
        auto bytes = platform::ReadFileBytes(file, kMaxFileBytes);
        if (!bytes && bytes.notFound()) continue;
        // Only damage is set aside; a file that cannot be read is left as it is.
        if (!bytes && bytes.fault() != platform::IoFault::TooLarge) {
            // Makes Save refuse, since writing now would replace records that may still be intact.
            if (file == path_) unreadable_ = true;
            platform::Log::Warning("daily records unreadable, left in place: " + bytes.error());
            return;
        }
        std::string why;
        std::map<std::string, DailyRecord> days;
        if (bytes && Parse(std::string_view(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size()), days, why)) {
            days_ = std::move(days);
            if (file != path_) platform::Log::Warning("daily records read from the backup " + file);
            return;
        }
        // A file over the size limit gets here without having been parsed, so the read error
        // serves as the reason.
        if (!bytes) why = bytes.error();
        // There is no return after this: once a damaged main file is dealt with, the loop goes on
        // to the backup.
        auto moved = platform::MoveAsideNoReplace(file, path_ + ".damaged");
        if (moved) platform::Log::Warning(fmt::format("daily records damaged, kept as {}: {}", moved.value(), why));
        else platform::Log::Warning(fmt::format("daily records damaged: {}; and {}", why, moved.error()));
    }
}

const DailyRecord* DailyRecords::Find(const std::string& date) const {
    auto it = days_.find(date);
    // The pointer leads into days_, so it must not outlive this object. Adding other days does not
    // move it, as std::map nodes stay in place.
    return it == days_.end() ? nullptr : &it->second;
}

const DailyRecord& DailyRecords::RecordAttempt(const std::string& date, const DailyResult& result, bool mayRank) {
    DailyResult kept = result;
    kept.replay = PrintableName(result.replay);
    DailyRecord& day = days_[date];
    day.attempts += 1;
    // The ranked result is set once and stays, even if a later run lasts longer. The best one
    // gives way only to a strictly longer time: attempts of 120, 150 and 150 s that may rank leave
    // ranked at 120 and best at the second attempt.
    if (mayRank && !day.ranked) day.ranked = kept;
    if (!day.best || kept.time > day.best->time) day.best = kept;
    return day;
}

platform::Status DailyRecords::Save() {
    if (unreadable_) return platform::Status::Fail("daily records " + path_ + " could not be read at start; not written over");
    std::string text = Text(days_);
    return platform::WriteFileAtomic(path_, std::vector<uint8_t>(text.begin(), text.end()), true);
}

std::string DailyRecords::Text(const std::map<std::string, DailyRecord>& days) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [date, day] : days) {
        text += fmt::format("day {} attempts {}\n", date, day.attempts);
        if (day.ranked) text += ResultLine("ranked", *day.ranked);
        if (day.best) text += ResultLine("best", *day.best);
    }
    // The count at the end: a file cut short at a line break still shows it.
    text += fmt::format("end {}\n", days.size());
    return text;
}

bool DailyRecords::Parse(std::string_view text, std::map<std::string, DailyRecord>& out, std::string& error) {
    std::map<std::string, DailyRecord> days;
    DailyRecord* day = nullptr;
    bool ended = false;
    int lineNo = 0;
    auto fail = [&](std::string why) {
        error = fmt::format("line {}: {}", lineNo, why);
        return false;
    };
    while (!text.empty()) {
        ++lineNo;
        size_t nl = text.find('\n');
        // Refuses a file cut inside a line before the stump can pass for a valid value, such as
        // "attempts 12" shortened to "attempts 1".
        if (nl == std::string_view::npos) return fail("the file ends inside a line");
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        if (lineNo == 1) {
            if (line != kHeader) return fail(fmt::format("not a daily records file (expected '{}')", kHeader));
            continue;
        }
        if (ended) return fail("text after the end line");
        auto w = Words(line, 2);
        if (w[0] == "day") {
            auto f = Words(w.size() > 1 ? w[1] : "", 3);
            std::string why;
            int32_t attempts = 0;
            if (f.size() != 3 || f[1] != "attempts" || !ParseWhole(f[2], attempts)) return fail("expected 'day YYYY-MM-DD attempts N'");
            // Called only to reject days such as 2027-02-30; the parsed date is dropped. It
            // accepts a single spelling per day, so the text itself can serve as the key.
            if (!ParseDailyDate(f[0], why)) return fail(why);
            auto [it, fresh] = days.emplace(std::string(f[0]), DailyRecord{});
            if (!fresh) return fail(fmt::format("{} is there twice", f[0]));
            // Later "ranked" and "best" lines fill this record, until the next "day" line moves
            // the pointer on.
            day = &it->second;
            day->attempts = attempts;
        } else if (w[0] == "ranked" || w[0] == "best") {
            if (!day) return fail(fmt::format("'{}' before any day", w[0]));
            std::optional<DailyResult>& slot = w[0] == "ranked" ? day->ranked : day->best;
            DailyResult r;
            if (slot) return fail(fmt::format("a second '{}' line", w[0]));
            if (w.size() != 2 || !ParseResult(w[1], r)) return fail(fmt::format("expected '{} TIME LEVEL KILLS REPLAY'", w[0]));
            slot = r;
        } else if (w[0] == "end") {
            int32_t count = 0;
            // Compared with the days read so far, so a file that lost a whole day's block is
            // refused too.
            if (w.size() != 2 || !ParseWhole(w[1], count) || size_t(count) != days.size())
                return fail(fmt::format("the end line does not count {} days", days.size()));
            ended = true;
        } else {
            return fail(fmt::format("unknown line '{}'", line.substr(0, 40)));
        }
    }
    if (!ended) return fail("the file ends before its end line");
    // Handed over only after the end line was seen, so a refused file leaves `out` unchanged.
    out = std::move(days);
    return true;
}

}  // namespace hexfall

/*
 * Fills the recent-runs list from the replay store and plays, shares or submits the run the player
 * taps. Refresh replaces all rows, using the taller online form when a leaderboard is active at
 * that moment. The rows share one note label for their messages. Replay files from outside take
 * another path: OpenReplay only asks for one, and OnFrame collects the answer and hands it to
 * RunEnd::Watch.
 */
#include "scenes/RecentRunsPanel.h"
#include <fmt/format.h>
#include "game/RunEnd.h"
#include "platform/core/Log.h"
#include "platform/io/FilePicker.h"
#include "platform/io/ShareFile.h"
#include "platform/ui/Canvas.h"
#include "replay/ReplayStore.h"
#include "scenes/MenuKit.h"
#include "online/Leaderboard.h"
#include "scenes/RunSubmission.h"

namespace hexfall {

using namespace menu;

// Short enough for a row at 1280 x 720 too, where text is largest beside the buttons.
std::string RecentRunsPanel::WhenAndMode(const StoredReplay& run) {
    const std::string& at = run.header.playedAt;  // "2027-01-02T05:30:00Z"
    // Characters 5 to 9 are the month and day, here "01-02". A string under 10 characters is shown
    // whole, since substr throws when its start is past the end.
    const std::string day = at.size() >= 10 ? at.substr(5, 5) : at;
    const std::string& m = run.header.mode;
    // A mode without a label here is shown as stored.
    const std::string mode = m == "timed" ? "SURVIVAL" : m == "waves" ? "WAVES" : m == "daily" ? "DAILY" : m;
    return day + " " + mode;
}

// Steps count 60 to the second: 45240 steps are 754 seconds, shown as 12:34. Minutes do not roll
// over into hours, so 100 minutes read 100:00. Kills are exact up to 9999; above that the
// thousands are cut, not rounded, so 57999 also reads 57k.
std::string RecentRunsPanel::Tally(const StoredReplay& run) {
    const uint64_t s = run.result.survivalSteps / 60;
    const int32_t k = run.result.kills;
    const std::string kills = k >= 10000 ? fmt::format("{}k", k / 1000) : fmt::format("{}", k);
    return fmt::format("{:02}:{:02} L{} {} kills", s / 60, s % 60, run.result.level, kills);
}

// The row pointers are cleared together with their objects, so a second call neither doubles the
// list nor destroys a row twice.
void RecentRunsPanel::Refresh() {
    for (auto* row : rows_) object().engine().Destroy(row);
    rows_.clear();
    const std::vector<StoredReplay> runs = ReplayStore().Recent();
    const bool online = Leaderboard::Active() != nullptr;
    const size_t shown = size_t(online ? kOnlineRowsShown : kRowsShown);
    for (size_t i = 0; i < runs.size() && i < shown; ++i) {
        if (online) AddOnlineRow(runs[i], int(i));
        else AddRow(runs[i], int(i));
    }
    if (note) note->text = runs.empty() ? "Every finished run is kept here" : "";
    if (auto* canvas = platform::Canvas::FindFor(object())) canvas->Layout();
}

void RecentRunsPanel::OpenReplay() {
    // Clears an older message, which could pass for the answer to this request.
    if (note) note->text = "";
    platform::FilePicker::Ask(std::string(kReplayExtension) + ",application/octet-stream", kMaxReplayFileBytes);
}

void RecentRunsPanel::OnActivate() { platform::FilePicker::TakeDrops(kMaxReplayFileBytes); }
void RecentRunsPanel::OnDeactivate() { platform::FilePicker::StopTakingDrops(); }
void RecentRunsPanel::OnDestroyed() { platform::FilePicker::StopTakingDrops(); }

// Polls for a chosen file. An empty reason means that the replay was accepted.
void RecentRunsPanel::OnFrame() {
    auto chosen = platform::FilePicker::TakeChoice();
    if (!chosen) return;
    // The viewer takes over from the next frame; a file it cannot play stays here with its reason.
    const std::string why = chosen->problem.empty() ? RunEnd::Watch(chosen->path) : chosen->problem;
    if (!why.empty()) {
        platform::Log::Warning("open replay: " + why);
        if (note) note->text = "Cannot play it: " + why;
    }
}

// Both listeners copy the path, because the run it comes from lives in a vector local to Refresh
// and is gone before a tap.
void RecentRunsPanel::ListenForWatchAndShare(platform::Button* watch, platform::Button* share, const std::string& path) {
    platform::TextLabel* said = note;
    watch->AddListener([path, said] {
        if (std::string why = RunEnd::Watch(path); !why.empty() && said) said->text = why;
    });
    share->AddListener([path, said] {
        auto shared = platform::ShareFile(path);
        if (!shared) platform::Log::Warning("share: " + shared.error());
        if (said) said->text = shared ? "Copied to " + shared.value() : "Could not share it";
    });
}

// Rows are 150 high and 160 apart, which leaves a gap of 10.
void RecentRunsPanel::AddRow(const StoredReplay& run, int index) {
    auto& e = object().engine();
    auto* row = Rect(e, "RecentRun", list, {0.5f, 1}, {0, -75 - kRowStep * float(index)}, {960, 150});
    rows_.push_back(row);
    Picture(row, "")->color = {1, 1, 1, index % 2 ? 0.04f : 0.09f};
    LabelRect(e, "When", row, {0, 0.5f}, {285, 32}, {550, 60}, WhenAndMode(run), 44, platform::TextAlign::Left);
    auto* tally = LabelRect(e, "Tally", row, {0, 0.5f}, {285, -32}, {550, 60}, Tally(run), 44, platform::TextAlign::Left);
    tally->color = {0.85f, 0.85f, 0.92f, 1};
    auto* watch = TextButton(e, "WatchButton", row, {1, 0.5f}, {-305, 0}, {190, 140}, kPrimarySprite, "WATCH", 44);
    auto* share = TextButton(e, "ShareButton", row, {1, 0.5f}, {-105, 0}, {190, 140}, kSecondarySprite, "SHARE", 44);
    ListenForWatchAndShare(watch, share, run.path);
}

// Six rows at a step of 210 need 1260, about the height of eight plain rows at 160 (1280).
void RecentRunsPanel::AddOnlineRow(const StoredReplay& run, int index) {
    auto& e = object().engine();
    auto* row = Rect(e, "RecentRun", list, {0.5f, 1}, {0, -105 - kOnlineRowStep * float(index)}, {960, 200});
    rows_.push_back(row);
    Picture(row, "")->color = {1, 1, 1, index % 2 ? 0.04f : 0.09f};
    LabelRect(e, "When", row, {0, 1}, {230, -35}, {420, 60}, WhenAndMode(run), 44, platform::TextAlign::Left);
    auto* tally = LabelRect(e, "Tally", row, {1, 1}, {-265, -35}, {510, 60}, Tally(run), 44, platform::TextAlign::Right);
    tally->color = {0.85f, 0.85f, 0.92f, 1};
    auto* watch = TextButton(e, "WatchButton", row, {0, 0}, {160, 72}, {290, 140}, kPrimarySprite, "WATCH", 44);
    auto* share = TextButton(e, "ShareButton", row, {0, 0}, {465, 72}, {290, 140}, kSecondarySprite, "SHARE", 44);
    auto* submit = TextButton(e, "SubmitButton", row, {0, 0}, {785, 72}, {320, 140}, kSecondarySprite, "SUBMIT", 44);
    ListenForWatchAndShare(watch, share, run.path);
    const std::string path = run.path;
    platform::TextLabel* said = note;
    auto* submission = submit->object().AddComponent<RunSubmission>();
    // The submission asks for its path through a function; here it returns the copy made above.
    submission->replayPath = [path] { return path; };
    // Counts on the caption being the button's first child.
    submission->caption = submit->object().GetChild(0)->GetComponent<platform::TextLabel>();
    submission->nameEntry = nameEntry;
    // The note says what became of the run tapped last; the caption says it for each row.
    submit->AddListener([submission, said] {
        // The note is handed over only on a tap. Until then it is null, so untapped rows change
        // their own caption but leave the shared note alone.
        submission->note = said;
        submission->Submit();
    });
}

}  // namespace hexfall

/*
 * Submits one run's replay to the active leaderboard and keeps a button caption and a note in step
 * with its state. Submit may go through the name prompt first; SubmitNow queues the file and keeps
 * its key. OnFrame looks the state up by that key and writes the labels only when the text
 * changes.
 */
#include "scenes/RunSubmission.h"
#include "online/Leaderboard.h"
#include "platform/core/SceneObject.h"
#include "scenes/NameEntry.h"

namespace hexfall {

std::string RunSubmission::CaptionFor(const std::string& state) {
    if (state.empty()) return "SUBMIT";
    if (state == "Queued") return "QUEUED";
    if (state == "Sent") return "SENT";
    // "Verified " is 9 characters, so "Verified #3" becomes "#3".
    if (state.rfind("Verified #", 0) == 0) return state.substr(9);
    if (state == "Verified") return "VERIFIED";
    return "REFUSED";
}

void RunSubmission::Submit() {
    Leaderboard* board = Leaderboard::Active();
    if (!board) return;
    if (board->NeedsName() && nameEntry) {
        nameEntry->Open([this] { SubmitNow(); });
        return;
    }
    SubmitNow();
}

// Fetches the leaderboard again, because this may run well after Submit, once the name prompt is
// done.
void RunSubmission::SubmitNow() {
    Leaderboard* board = Leaderboard::Active();
    const std::string path = replayPath ? replayPath() : std::string();
    if (!board) return;
    if (path.empty()) {
        if (note) note->text = "This run's replay was not kept";
        return;
    }
    auto queued = board->SubmitFile(path);
    if (!queued) {
        if (note) note->text = "Not submitted: " + queued.error();
        return;
    }
    key_ = queued.value();
    // Forgets the last text, so the next frame writes a non-empty state again even if it has not
    // changed.
    shown_.clear();
}

void RunSubmission::OnFrame() {
    Leaderboard* board = Leaderboard::Active();
    if (!board) return;
    // Runs until a key is known; after that the path is not asked for here again.
    if (key_.empty() && replayPath) {
        // A run whose replay was not kept has nothing to submit: no button.
        const std::string path = replayPath();
        if (path.empty()) return object().SetActive(false);
        // A run submitted before (from another panel, or before a restart) shows its state too.
        key_ = Leaderboard::KeyOfFile(path);
        if (key_.empty()) return object().SetActive(false);
    }
    const std::string state = board->StateText(key_);
    const std::string said = state == "Queued" && !board->reachable() ? "Queued: the server does not answer yet" : state;
    if (said == shown_) return;
    shown_ = said;
    if (note && !said.empty()) note->text = said;
    if (caption) caption->text = CaptionFor(state);
}

}  // namespace hexfall

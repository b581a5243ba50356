#pragma once
// SUBMIT for a finished run: sends its replay to the leaderboard (asking for a display name
// first, the first time) and shows honestly what became of it: "Queued" while the server does
// not answer, "Sent", "Verified #rank", or the reason it was refused. A run whose replay was not
// kept shows no SUBMIT.
#include <functional>
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class NameEntry;

class RunSubmission : public platform::Behaviour {
public:
    std::function<std::string()> replayPath;   // the run's kept replay, "" when none was kept
    platform::TextLabel* note = nullptr;       // the state in words
    platform::TextLabel* caption = nullptr;    // the button's own caption, in short
    NameEntry* nameEntry = nullptr;

    void Submit();
    void OnFrame() override;

    // The button's caption for a state: "SUBMIT", "QUEUED", "SENT", "#3", "VERIFIED", "REFUSED".
    static std::string CaptionFor(const std::string& state);

private:
    void SubmitNow();
    std::string key_;    // the run's, once known
    std::string shown_;  // the state last shown
};

}  // namespace hexfall

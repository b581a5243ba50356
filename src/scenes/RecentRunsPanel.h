#pragma once
// The main menu's RECENT RUNS: the runs kept in the data folder, newest first, each to watch
// again or share. Listed afresh each time the panel opens. Where the host has a file picker,
// OPEN REPLAY plays a replay file the player has (one shared with them), or says why it cannot.
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/ui/TextLabel.h"

namespace platform { class Button; }

namespace hexfall {

struct StoredReplay;
class NameEntry;

class RecentRunsPanel : public platform::Behaviour {
public:
    static constexpr int kRowsShown = 8;
    static constexpr float kRowStep = 160;
    // With a leaderboard each row has SUBMIT too, on a line of its own under the run's text.
    static constexpr int kOnlineRowsShown = 6;
    static constexpr float kOnlineRowStep = 210;
    platform::SceneObject* list = nullptr;  // the rows go here
    platform::TextLabel* note = nullptr;    // what WATCH, SHARE or OPEN REPLAY did, or that there is nothing yet
    NameEntry* nameEntry = nullptr;         // asked first when the player has no name yet

    void Refresh();
    // Asks the player for a replay file; the picker's answer is taken frames later.
    void OpenReplay();
    void OnFrame() override;
    // A replay file dropped on the page while the panel is open is opened too.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    // "01-02 WAVES" and "12:34 L14 523 kills" (57k for 57042)
    static std::string WhenAndMode(const StoredReplay& run);
    static std::string Tally(const StoredReplay& run);

private:
    void AddRow(const StoredReplay& run, int index);
    void AddOnlineRow(const StoredReplay& run, int index);
    // WATCH and SHARE of a row, each saying in the note what it did.
    void ListenForWatchAndShare(platform::Button* watch, platform::Button* share, const std::string& path);
    std::vector<platform::SceneObject*> rows_;
};

}  // namespace hexfall

#pragma once
// The main menu's LEADERBOARD: today's daily challenge, yesterday's, and the all-time board of
// each mode (ALL-TIME again turns to the next mode). Ten rows a page: the top 20 in two pages
// and the runs around the player's own; a tapped row is chosen, WATCH fetches its replay and
// plays it. When the server does not answer, the panel says "Offline".
#include <memory>
#include <string>
#include <vector>
#include "online/Leaderboard.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class NameEntry;

class LeaderboardPanel : public platform::Behaviour {
public:
    static constexpr int kRowsShown = 10;
    static constexpr float kRowStep = 90;
    enum class Tab { Today, Yesterday, AllTime };
    enum class Page { Top, More, AroundYou };

    struct Row {
        platform::SceneObject* object = nullptr;
        platform::Image* background = nullptr;
        platform::TextLabel* rank = nullptr;
        platform::TextLabel* name = nullptr;
        platform::TextLabel* time = nullptr;
        platform::TextLabel* level = nullptr;
        platform::TextLabel* kills = nullptr;
    };
    std::vector<Row> rows;
    platform::Image* tabImages[3] = {};
    platform::TextLabel* status = nullptr;   // the board, the player's rank, or "Offline"
    platform::TextLabel* note = nullptr;     // what WATCH did
    platform::TextLabel* pageCaption = nullptr;
    platform::TextLabel* nameCaption = nullptr;
    platform::Button* watchButton = nullptr;
    NameEntry* nameEntry = nullptr;

    void ShowTab(Tab tab);      // ALL-TIME shown already: the next mode
    void NextPage();
    void Choose(int row);       // a tap on a row
    void WatchChosen();
    void ChangeName();
    void Reload();

    Tab tab() const { return tab_; }
    Page page() const { return page_; }
    const std::string& mode() const { return mode_; }
    const BoardReading& reading() const { return reading_; }
    bool loading() const { return loading_; }
    // The rows of the page shown.
    const std::vector<BoardRow>& PageRows() const;
    // "02:05" for 125.4 seconds.
    static std::string Clock(double seconds);
    static std::string ModeName(const std::string& mode);

    void OnActivate() override;
    void OnDestroyed() override { alive_.reset(); }

private:
    std::string BoardPath() const;
    void Show();
    Tab tab_ = Tab::Today;
    Page page_ = Page::Top;
    std::string mode_ = "timed";
    BoardReading reading_;
    std::vector<BoardRow> pageRows_;
    int chosen_ = -1;
    std::string message_;  // what WATCH did, shown over the usual hint
    bool loading_ = false;
    bool fetching_ = false;
    uint64_t asked_ = 0;  // which reading is awaited: older answers are dropped
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers find the panel gone
};

// The panel, closed, under `menuObj`.
LeaderboardPanel* BuildLeaderboardPanel(platform::Engine& e, platform::SceneObject* menuObj, NameEntry* nameEntry);

}  // namespace hexfall

/*
 * Shows online leaderboards a page at a time and plays a chosen run's replay. A tab change or
 * activation goes through Reload, which asks the active Leaderboard for a reading; its callback
 * stores the reading and calls Show. Show redraws every widget from the members, so the other
 * methods just change state and call it. Replies can arrive late, so each callback first tests a
 * weak pointer to alive_ before touching the panel. BuildLeaderboardPanel creates the widgets and
 * fills in the component's pointers to them.
 */
#include "scenes/LeaderboardPanel.h"
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include "game/RunEnd.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "scenes/MenuKit.h"
#include "scenes/NameEntry.h"

namespace hexfall {

using namespace menu;

namespace {

constexpr const char* kTabOn = "sprites/ui/tab_on.svg";
// The order is the one in which repeated taps on the all-time tab step through the modes; the
// strings also end the board's path.
const char* const kModes[] = {"timed", "waves", "horde", "daily"};
const platform::Color kDim{0.72f, 0.86f, 1.0f, 1};

}  // namespace

// Fractions are dropped and minutes run past 59: 754.9 gives 12:34 and 3725 gives 62:05. Negative
// or NaN input fails the comparison and gives 00:00.
std::string LeaderboardPanel::Clock(double seconds) {
    const int64_t whole = seconds > 0 ? int64_t(std::floor(seconds)) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

std::string LeaderboardPanel::ModeName(const std::string& mode) {
    if (mode == "timed") return "SURVIVAL";
    if (mode == "waves") return "WAVES";
    if (mode == "horde") return "HORDE";
    if (mode == "daily") return "DAILY";
    return mode;
}

// Only the all-time boards are split by mode, for example "alltime/waves"; the daily paths ignore
// mode_.
std::string LeaderboardPanel::BoardPath() const {
    switch (tab_) {
        case Tab::Today: return "daily/today";
        case Tab::Yesterday: return "daily/yesterday";
        case Tab::AllTime: break;
    }
    return "alltime/" + mode_;
}

// The tab and mode survive closing the panel; the page and the reading do not.
void LeaderboardPanel::OnActivate() {
    page_ = Page::Top;
    Reload();
}

void LeaderboardPanel::ShowTab(Tab tab) {
    // Only a tap on the all-time tab while it is already open changes the mode; coming from
    // another tab keeps the last one. From "daily", index 3, the step wraps to (3 + 1) % 4 = 0,
    // "timed". A mode that isn't in the list also goes to "timed".
    if (tab == Tab::AllTime && tab_ == Tab::AllTime) {
        size_t next = 0;
        for (size_t i = 0; i < std::size(kModes); ++i)
            if (mode_ == kModes[i]) next = (i + 1) % std::size(kModes);
        mode_ = kModes[next];
    }
    tab_ = tab;
    page_ = Page::Top;
    Reload();
}

void LeaderboardPanel::NextPage() {
    page_ = page_ == Page::Top ? Page::More : page_ == Page::More ? Page::AroundYou : Page::Top;
    // chosen_ is an index into the page's rows, so on another page it would point at a different
    // run. No new request is needed, as all three pages come from the same reading.
    chosen_ = -1;
    message_.clear();
    Show();
}

void LeaderboardPanel::Reload() {
    Leaderboard* board = Leaderboard::Active();
    chosen_ = -1;
    message_.clear();
    if (!board) return;
    // Set before the request, so that a callback run from inside ReadBoard is not overwritten
    // afterwards.
    loading_ = true;
    reading_ = BoardReading{};
    // Each request takes a new number and a reply is dropped unless its number is the latest. If
    // Today is request 1 and Yesterday request 2, a late reply to 1 can't fill Yesterday's board.
    const uint64_t asked = ++asked_;
    std::weak_ptr<bool> alive = alive_;
    board->ReadBoard(BoardPath(), [this, alive, asked](const BoardReading& reading) {
        // The alive test must come first: asked_ is a member and can't be read once the panel is
        // gone.
        if (alive.expired() || asked != asked_) return;
        loading_ = false;
        reading_ = reading;
        Show();
    });
    Show();
}

const std::vector<BoardRow>& LeaderboardPanel::PageRows() const { return pageRows_; }

// Rebuilds pageRows_ first, because the rows, the note, Choose and WatchChosen all index into it.
void LeaderboardPanel::Show() {
    for (int i = 0; i < 3; ++i)
        if (tabImages[i]) tabImages[i]->sprite = int(tab_) == i ? kTabOn : kTabOffSprite;
    pageRows_.clear();
    if (page_ == Page::AroundYou) {
        pageRows_ = reading_.around;
    } else {
        const size_t first = page_ == Page::Top ? 0 : size_t(kRowsShown);
        // Both limits are needed: with ten rows shown and 13 entries, the second page takes
        // indices 10 to 12 and stops.
        for (size_t i = first; i < reading_.top.size() && i < first + size_t(kRowsShown); ++i) pageRows_.push_back(reading_.top[i]);
    }
    const std::string board = tab_ == Tab::AllTime ? "ALL-TIME " + ModeName(mode_)
                              : tab_ == Tab::Today ? "TODAY'S DAILY"
                                                   : "YESTERDAY'S DAILY";
    if (status) {
        // The first match wins: loading hides an old outcome, and a failure hides the rank. A rank
        // of 0 means the player has none here.
        if (loading_) status->text = board + ": loading...";
        else if (reading_.offline) status->text = "Offline: the server does not answer";
        else if (!reading_.error.empty()) status->text = reading_.error;
        else if (reading_.yourRank > 0) status->text = fmt::format("{}   You: #{}", board, reading_.yourRank);
        else status->text = board;
    }
    // The caption names the page that a tap leads to, not the one on screen.
    if (pageCaption)
        pageCaption->text = page_ == Page::Top ? "11-20" : page_ == Page::More ? "AROUND YOU" : "TOP 10";
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool shown = i < pageRows_.size();
        if (row.object) row.object->SetActive(shown);
        if (!shown) continue;
        const BoardRow& r = pageRows_[i];
        row.rank->text = fmt::format("#{}", r.rank);
        row.name->text = r.name;
        row.time->text = Clock(r.survivalSeconds);
        row.level->text = fmt::format("L{}", r.level);
        // Shortened to fit the column, rounding down: 99999 is shown in full and 123456 as "123k".
        row.kills->text = r.kills >= 100000 ? fmt::format("{}k", r.kills / 1000) : fmt::format("{}", r.kills);
        const bool mine = reading_.yourRank > 0 && r.rank == reading_.yourRank;
        // The chosen row is the strongest, then the player's own, then the alternating stripes.
        // Tint is separate from strength, so the player's own row stays gold when chosen.
        const float alpha = int(i) == chosen_ ? 0.30f : mine ? 0.16f : i % 2 ? 0.04f : 0.09f;
        row.background->color = mine ? platform::Color{1.0f, 0.84f, 0.25f, alpha} : platform::Color{1, 1, 1, alpha};
    }
    if (note) {
        // A message about the last action outranks the hints. The empty-board hint waits for a
        // successful reading, so a failed one isn't presented as a board without runs.
        if (!message_.empty())
            note->text = message_;
        else if (!loading_ && !reading_.offline && reading_.error.empty() && pageRows_.empty())
            note->text = page_ == Page::AroundYou ? "Submit a run to be on this board" : "No verified runs here yet";
        else
            note->text = chosen_ >= 0 || pageRows_.empty() ? "" : "Tap a run, then WATCH";
    }
    if (watchButton) watchButton->interactable = chosen_ >= 0 && !fetching_;
    if (nameCaption) {
        Leaderboard* lb = Leaderboard::Active();
        // A long name would not fit the button.
        nameCaption->text = lb && !lb->name().empty() && lb->name().size() <= 10 ? lb->name() : "NAME";
    }
}

void LeaderboardPanel::Choose(int row) {
    if (row < 0 || size_t(row) >= pageRows_.size()) return;
    chosen_ = row;
    message_.clear();
    Show();
}

void LeaderboardPanel::WatchChosen() {
    Leaderboard* board = Leaderboard::Active();
    if (!board || chosen_ < 0 || size_t(chosen_) >= pageRows_.size() || fetching_) return;
    // A copy, because the Show call below rebuilds pageRows_ and would leave a reference dangling.
    const BoardRow row = pageRows_[size_t(chosen_)];
    // Blocks a second fetch until the callback clears it, whatever the outcome. Changing page or
    // tab meanwhile clears the message but not this flag, so WATCH stays disabled.
    fetching_ = true;
    message_ = "Fetching " + row.name + "'s run...";
    Show();
    std::weak_ptr<bool> alive = alive_;
    board->FetchReplay(row.run, [this, alive](const platform::Result<std::vector<uint8_t>>& fetched) {
        if (alive.expired()) return;
        fetching_ = false;
        message_.clear();
        if (!fetched) {
            message_ = "Cannot fetch it: " + fetched.error();
            Show();
            return;
        }
        // Kept in the data folder for the viewer; the next one watched replaces it.
        const std::string folder = platform::PersistentDataPath() + "/online";
        std::error_code ignored;
        // The error can be ignored here: if the folder is missing, the write below fails and
        // reports it.
        std::filesystem::create_directories(folder, ignored);
        const std::string path = folder + "/watched.replay";
        // Watch runs only after a successful write, and an empty string from it means success. Any
        // failure ends up in message_, which the final Show puts in the note.
        if (platform::Status written = platform::WriteFileAtomic(path, fetched.value(), false); !written) {
            platform::Log::Warning("a fetched replay is not kept: " + written.error());
            message_ = "Cannot keep it: " + written.error();
        } else if (std::string why = RunEnd::Watch(path); !why.empty()) {
            message_ = why;
        }
        Show();
    });
}

void LeaderboardPanel::ChangeName() {
    if (!nameEntry) return;
    std::weak_ptr<bool> alive = alive_;
    nameEntry->Open([this, alive] {
        if (!alive.expired()) Show();
    });
}

// Builds the panel hidden under the menu object and returns its component. The listeners hold raw
// pointers to the component, which sits on the root above all the buttons.
LeaderboardPanel* BuildLeaderboardPanel(platform::Engine& e, platform::SceneObject* menuObj, NameEntry* nameEntry) {
    auto* root = Stretch(e, "LeaderboardPanel", menuObj);
    root->SetActive(false);
    auto* backdrop = Picture(Stretch(e, "Backdrop", root), "");
    backdrop->color = {0.04f, 0.05f, 0.09f, 0.85f};
    backdrop->raycastTarget = true;
    auto* panel = Rect(e, "Panel", root, {0.5f, 0.5f}, {0, 0}, {1020, 1800});
    Panel(panel);
    LabelRect(e, "Title", panel, {0.5f, 1}, {0, -90}, {900, 110}, "LEADERBOARD", 80);
    auto* component = root->AddComponent<LeaderboardPanel>();
    component->nameEntry = nameEntry;
    const char* tabNames[] = {"TodayTab", "YesterdayTab", "AllTimeTab"};
    const char* tabCaptions[] = {"TODAY", "YESTERDAY", "ALL-TIME"};
    for (int i = 0; i < 3; ++i) {
        auto* tab = TextButton(e, tabNames[i], panel, {0.5f, 1}, {-320.0f + 320.0f * float(i), -230}, {310, 140},
                               i == 0 ? kTabOn : kTabOffSprite, tabCaptions[i], 44);
        component->tabImages[i] = tab->object().GetComponent<platform::Image>();
        // The loop index becomes the Tab value, so the names and captions above must keep the
        // enum's order.
        const auto which = LeaderboardPanel::Tab(i);
        tab->AddListener([component, which] { component->ShowTab(which); });
    }
    component->status = LabelRect(e, "Status", panel, {0.5f, 1}, {0, -345}, {960, 60}, "", 44);
    component->status->color = {1.0f, 0.78f, 0.23f, 1};
    auto* header = Rect(e, "Columns", panel, {0.5f, 1}, {0, -415}, {960, 50});
    // x is the column's left edge, while the label is placed by its centre: x 140 with width 380
    // puts the centre at 330. The header and the rows repeat the same x and width pairs, so change
    // them together.
    const auto column = [&e](platform::SceneObject* parent, const char* name, float x, float width, const std::string& text,
                             platform::TextAlign align) {
        return LabelRect(e, name, parent, {0, 0.5f}, {x + width / 2, 0}, {width, 60}, text, 44, align);
    };
    column(header, "Rank", 10, 130, "#", platform::TextAlign::Left)->color = kDim;
    column(header, "Name", 140, 380, "NAME", platform::TextAlign::Left)->color = kDim;
    column(header, "Time", 520, 150, "TIME", platform::TextAlign::Right)->color = kDim;
    column(header, "Level", 670, 100, "LV", platform::TextAlign::Right)->color = kDim;
    column(header, "Kills", 790, 160, "KILLS", platform::TextAlign::Right)->color = kDim;
    for (int i = 0; i < LeaderboardPanel::kRowsShown; ++i) {
        auto* rowObj = Rect(e, "BoardRow", panel, {0.5f, 1}, {0, -485.0f - LeaderboardPanel::kRowStep * float(i)}, {960, 86});
        LeaderboardPanel::Row row;
        row.object = rowObj;
        row.background = Picture(rowObj, "");
        row.background->raycastTarget = true;
        auto* button = rowObj->AddComponent<platform::Button>();
        // i is captured by value, which gives each button its own row index; Choose ignores it if
        // the page has fewer rows.
        button->AddListener([component, i] { component->Choose(i); });
        row.rank = column(rowObj, "Rank", 10, 130, "", platform::TextAlign::Left);
        row.name = column(rowObj, "Name", 140, 380, "", platform::TextAlign::Left);
        row.time = column(rowObj, "Time", 520, 150, "", platform::TextAlign::Right);
        row.level = column(rowObj, "Level", 670, 100, "", platform::TextAlign::Right);
        row.kills = column(rowObj, "Kills", 790, 160, "", platform::TextAlign::Right);
        rowObj->SetActive(false);
        component->rows.push_back(row);
    }
    component->note = LabelRect(e, "Note", panel, {0.5f, 0}, {0, 405}, {960, 60}, "", 44);
    component->note->color = kDim;
    auto* page = TextButton(e, "PageButton", panel, {0.5f, 0}, {-320, 285}, {310, 140}, kSecondarySprite, "11-20", 44);
    auto* name = TextButton(e, "NameButton", panel, {0.5f, 0}, {0, 285}, {310, 140}, kSecondarySprite, "NAME", 44);
    auto* watch = TextButton(e, "WatchBoardRunButton", panel, {0.5f, 0}, {320, 285}, {310, 140}, kPrimarySprite, "WATCH", 44);
    auto* back = TextButton(e, "BackButton", panel, {0.5f, 0}, {0, 120}, {520, 150}, kSecondarySprite, "BACK", 64);
    // Relies on the button's first child carrying its text label; the result of GetChild is used
    // unchecked.
    component->pageCaption = page->object().GetChild(0)->GetComponent<platform::TextLabel>();
    component->nameCaption = name->object().GetChild(0)->GetComponent<platform::TextLabel>();
    component->watchButton = watch;
    page->AddListener([component] { component->NextPage(); });
    name->AddListener([component] { component->ChangeName(); });
    watch->AddListener([component] { component->WatchChosen(); });
    back->AddListener([root] { root->SetActive(false); });
    return component;
}

}  // namespace hexfall

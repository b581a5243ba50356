#pragma once
// The display name the leaderboard shows: a field typed with the keyboard (the phone's own
// keyboard opens while it shows), checked as it is typed, taken with OK or Return.
#include <functional>
#include <string>
#include "platform/core/Behaviour.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class NameEntry : public platform::Behaviour {
public:
    platform::TextLabel* field = nullptr;  // the name as typed, with a caret
    platform::TextLabel* hint = nullptr;   // the rules, or what is wrong with the name
    bool closesOnEscape = false;           // where no menu closes panels on Escape
    std::string typed;

    // Opens the field; `onChosen` runs once a name has been taken.
    void Open(std::function<void()> onChosen);
    void Close();
    // OK: takes the name, or says what is wrong with it.
    void Confirm();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    static constexpr const char* kRules = "3 to 16 letters, digits, spaces, _ - .";

private:
    void Show();
    std::function<void()> onChosen_;
};

// The name panel, closed, on top of everything under `parent`.
NameEntry* BuildNameEntry(platform::Engine& e, platform::SceneObject* parent);

}  // namespace hexfall

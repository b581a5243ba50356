/*
 * Builds a modal panel for typing the leaderboard name and runs it frame by frame. Open fills the
 * field from the active Leaderboard, OnFrame edits `typed` from keyboard input, and Confirm offers
 * the result to the board. A refused name leaves the panel open with the reason in the hint. The
 * activation hooks ask for text input and release it again.
 */
#include "scenes/NameEntry.h"
#include "online/Leaderboard.h"
#include "platform/input/Input.h"
#include "scenes/MenuKit.h"
#include "shared/DisplayName.h"

namespace hexfall {

using namespace menu;

void NameEntry::Open(std::function<void()> onChosen) {
    onChosen_ = std::move(onChosen);
    Leaderboard* board = Leaderboard::Active();
    typed = board ? board->name() : "";
    object().SetActive(true);
    if (hint) hint->text = kRules;
    Show();
}

// Cancelling does not run `onChosen_`; it stays stored until the next Open replaces it.
void NameEntry::Close() { object().SetActive(false); }

void NameEntry::Confirm() {
    Leaderboard* board = Leaderboard::Active();
    if (!board) return Close();
    // An empty string means the name was taken. Otherwise the callback is kept for the next try.
    if (const std::string problem = board->ChooseName(typed); !problem.empty()) {
        if (hint) hint->text = problem;
        return;
    }
    // Moved out before the call, so a callback that calls Open again can store a new one without
    // it being cleared here.
    auto chosen = std::move(onChosen_);
    onChosen_ = nullptr;
    Close();
    if (chosen) chosen();
}

void NameEntry::OnActivate() { platform::Input::WantText(true); }

void NameEntry::OnDeactivate() { platform::Input::WantText(false); }

void NameEntry::OnFrame() {
    using platform::Input;
    bool changed = false;
    // Only what a name may hold is taken: anything else would be refused anyway.
    for (char c : Input::TakeText()) {
        // Printable ASCII only. At kMaxLength further characters are dropped, while erases below
        // still work.
        if (c < 0x20 || c > 0x7e || typed.size() >= shared::DisplayName::kMaxLength) continue;
        typed += c;
        changed = true;
    }
    // Erases apply after all of the frame's text, whatever order the keys came in: "ab" with one
    // erase adds "a".
    for (int erases = Input::TakeErases(); erases > 0 && !typed.empty(); --erases) {
        typed.pop_back();
        changed = true;
    }
    if (changed) {
        if (hint) hint->text = shared::DisplayName::Problem(typed).value_or("");
        if (hint && hint->text.empty()) hint->text = kRules;
        Show();
    }
    // Checked last, so characters typed in the same frame as Return are part of the name.
    if (Input::EnterPressedThisFrame()) Confirm();
    else if (closesOnEscape && Input::PausePressedThisFrame()) Close();
}

void NameEntry::Show() {
    // The underscore caret is only in the label, never in `typed`.
    if (field) field->text = typed + "_";
}

NameEntry* BuildNameEntry(platform::Engine& e, platform::SceneObject* parent) {
    auto* root = Stretch(e, "NameEntry", parent);
    root->SetActive(false);
    auto* backdrop = Picture(Stretch(e, "Backdrop", root), "");
    backdrop->color = {0.04f, 0.05f, 0.09f, 0.9f};
    backdrop->raycastTarget = true;
    // High on the screen: a phone's keyboard covers the lower half.
    auto* panel = Rect(e, "Panel", root, {0.5f, 1}, {0, -560}, {1000, 760});
    Panel(panel);
    LabelRect(e, "Title", panel, {0.5f, 1}, {0, -90}, {900, 100}, "YOUR NAME", 72);
    auto* note = LabelRect(e, "Why", panel, {0.5f, 1}, {0, -175}, {900, 60}, "Shown beside your runs on the boards", 44);
    note->color = {0.72f, 0.86f, 1.0f, 1};
    auto* box = Rect(e, "Field", panel, {0.5f, 1}, {0, -300}, {860, 130});
    Picture(box, "")->color = {0.02f, 0.03f, 0.06f, 0.9f};
    auto* field = Label(Stretch(e, "Text", box), "_", 64);
    auto* hint = LabelRect(e, "Hint", panel, {0.5f, 1}, {0, -410}, {920, 60}, NameEntry::kRules, 44);
    hint->color = {1.0f, 0.78f, 0.23f, 1};
    auto* ok = TextButton(e, "NameOkButton", panel, {0.5f, 0}, {-220, 120}, {400, 150}, kPrimarySprite, "OK", 64);
    auto* cancel = TextButton(e, "NameCancelButton", panel, {0.5f, 0}, {220, 120}, {400, 150}, kSecondarySprite, "CANCEL", 56);
    ok->namedControl = false;
    cancel->namedControl = false;
    auto* entry = root->AddComponent<NameEntry>();
    entry->field = field;
    entry->hint = hint;
    ok->AddListener([entry] { entry->Confirm(); });
    cancel->AddListener([entry] { entry->Close(); });
    return entry;
}

}  // namespace hexfall

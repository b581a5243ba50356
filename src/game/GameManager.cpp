#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "ads/AdManager.h"
#include "game/GameOverScreen.h"
#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/RunHolds.h"
#include "platform/ads/Reachability.h"
#include "platform/input/Input.h"

namespace hexfall {

void GameManager::OnCreate() {
    // The registered manager stays; a newcomer removes its own object.
    if (!current || current->object().destroyed()) current = this;
    else if (current != this) object().engine().Destroy(&object());
    adManagerRef = AdManager::instance();
    object().engine().targetFrameRate = object().engine().screenRefreshRate;
}

void GameManager::OnFirstFrame() {
    // Creation order is not fixed: the ad service may have registered after our creation.
    adManagerRef = AdManager::instance();
    object().engine().targetFrameRate = object().engine().screenRefreshRate;
    if (playerRef) playerRef->SetActive(true);
    if (auto* player = Player::Instance()) player->SetPlayer();
}

void GameManager::OnFrame() {
    if (!platform::Time::intents().Pressed(platform::Intents::kTap)) return;
    bool noticeUp = (NoADUI && NoADUI->activeSelf()) || (NoADNetworkUI && NoADNetworkUI->activeSelf());
    if (!noticeUp) return;
    // The tap that opened the notice (its press came with the button's in one step) is not the
    // one that dismisses it: only a tap of a later step.
    if (platform::Time::intents().stepIndex() <= noticeStep) return;
    // The press is not consumed: a button under the finger still gets it.
    if (NoADUI) NoADUI->SetActive(false);
    if (NoADNetworkUI) NoADNetworkUI->SetActive(false);
}

void GameManager::OnDestroyed() {
    if (current == this) current = nullptr;
}

void GameManager::ShowAd(RewardType rewardType) {
    pendingReward = rewardType;
    if (!adManagerRef) adManagerRef = AdManager::instance();
    if (adManagerRef) adManagerRef->ShowRewardedAd();
}

void GameManager::ReviveAD() { ShowAd(RewardType::Revive); }

// A reward pays only while the screen that asked for it is still up: an advertisement takes
// seconds, and meanwhile the panel may have closed or the run ended.
void GameManager::GiveAdReward() {
    switch (pendingReward) {
        case RewardType::Reroll:
        case RewardType::DoubleAbilityLevel: {
            const PanelReward& r = pendingReward == RewardType::Reroll ? rerollReward : doubleLevelReward;
            if (r.panel && r.panel->isActiveAndEnabled() && r.pay) r.pay();
            break;
        }
        case RewardType::Revive: {
            GameOverScreen* screen = GameOverScreen::Instance();
            bool offerUp = screen->ReviveUI && screen->ReviveUI->activeInHierarchy() && !screen->runEnded;
            if (offerUp) RevivePlayer();
            break;
        }
        default:
            break;
    }
}

void GameManager::NoAdsToShow() {
    noticeStep = platform::Time::intents().stepIndex();
    bool offline = platform::Time::intents().Fact("offline", [] {
        return platform::InternetReachability() == platform::NetworkReachability::NotReachable;
    });
    if (offline) {
        if (NoADNetworkUI) NoADNetworkUI->SetActive(true);
    } else {
        if (NoADUI) NoADUI->SetActive(true);
    }
}

void GameManager::RevivePlayer() {
    GameOverScreen* screen = GameOverScreen::Instance();
    // Stopped first, so the countdown can no longer end the run.
    if (screen->CountDownRoutine) screen->StopRoutine(screen->CountDownRoutine);
    if (screen->object().childCount() > 1) screen->object().GetChild(1)->SetActive(false);
    if (UICanvasObj) UICanvasObj->SetActive(true);
    if (playerRef) playerRef->SetActive(true);
    Player* player = Player::Instance();
    if (player) player->SetPlayer();
    // Back in play once nothing else holds the game: the advertisement that paid for the
    // revive may still be on screen.
    platform::Time::holds().Release(holds::kReviveOffer);
    if (player) player->Revive();
    RunEvents::Revive();
    GameSounds::Play("revive");
    if (reviveSpell && playerRef) {
        object().engine().Instantiate(reviveSpell, playerRef->position(), reviveSpell->localRotation());
    }
    if (restartSpells) restartSpells();
}

}  // namespace hexfall

#pragma once
// Frames the game scene: brings the hero on, pays rewarded advertisements, carries out revives
// and shows the no-advertisement notices.
#include <cstdint>
#include <functional>
#include "platform/core/Engine.h"

namespace hexfall {

class AdManager;

class GameManager : public platform::Behaviour {
public:
    enum class RewardType : int32_t { Reroll = 0, DoubleAbilityLevel = 1, Revive = 2 };
    enum class AdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };

    static GameManager* instance() { return current; }

    RewardType pendingReward = RewardType::Reroll;
    platform::SceneObject* playerRef = nullptr;
    platform::SceneObject* UICanvasObj = nullptr;
    platform::SceneObject* NoADUI = nullptr;
    platform::SceneObject* NoADNetworkUI = nullptr;
    platform::SceneObject* reviveSpell = nullptr;  // template
    uint32_t enemyLayer = 0;
    AdManager* adManagerRef = nullptr;
    // What the level-up panels do with a reward, handed in by the scene: paid only while
    // `panel` is still up.
    struct PanelReward {
        platform::Behaviour* panel = nullptr;
        std::function<void()> pay;
    };
    PanelReward rerollReward;       // new offers
    PanelReward doubleLevelReward;  // two levels for the chosen spell
    std::function<void()> restartSpells;  // after a revive: the owned spells start over

    void ShowAd(RewardType rewardType);
    void ReviveAD();
    void GiveAdReward();
    void NoAdsToShow();
    void RevivePlayer();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static inline GameManager* current = nullptr;

private:
    // The step a notice opened in: the tap that opened it does not close it.
    uint64_t noticeStep = 0;
};

}  // namespace hexfall

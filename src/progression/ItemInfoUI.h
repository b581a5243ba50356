#pragma once
// Holds the info box that the offer cards and the upgrade pop-up hide.
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class ItemInfoUI : public platform::SceneSingleton<ItemInfoUI> {
public:
    static constexpr const char* kObjectName = "ItemInfoUI";
    platform::SceneObject* InfoObje = nullptr;  // authored; only ever hidden

    void HideInfo();
};

}  // namespace hexfall

/*
 * Deactivates the info box object; without one assigned, nothing happens.
 */
#include "progression/ItemInfoUI.h"

namespace hexfall {

void ItemInfoUI::HideInfo() {
    if (InfoObje) InfoObje->SetActive(false);
}

}  // namespace hexfall

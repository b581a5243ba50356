#pragma once
#include "spells/behaviours/Impact.h"

namespace hexfall {

// An impact under another name; it adds nothing.
class Bomb : public Impact {};

}  // namespace hexfall

#include "meta/SpellBookManager.h"

// Data only: the lists and the selection are authored; no rule changes them.

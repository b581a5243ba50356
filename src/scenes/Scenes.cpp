#include "scenes/SceneIndex.h"

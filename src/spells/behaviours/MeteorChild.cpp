#include "spells/behaviours/MeteorChild.h"
#include "spells/behaviours/Meteor.h"

namespace hexfall {

void MeteorChild::OnActivate() {
    if (object().parent()) _meteorScript = object().parent()->GetComponent<Meteor>();
}

void MeteorChild::SpawnPuddle() {
    if (_meteorScript) _meteorScript->Impact();
}

}  // namespace hexfall

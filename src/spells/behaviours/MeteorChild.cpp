/*
 * Looks up the meteor on the parent object at each activation and passes the landing on to it.
 */
#include "spells/behaviours/MeteorChild.h"
#include "spells/behaviours/Meteor.h"

namespace hexfall {

void MeteorChild::OnActivate() {
    if (object().parent()) meteorScript = object().parent()->GetComponent<Meteor>();
}

void MeteorChild::SpawnPuddle() {
    if (meteorScript) meteorScript->Impact();
}

}  // namespace hexfall

// The zombies of the gameplay scene: the templates, one per kind, registered as "Zombie_<kind>" (the name the
// kind's catalogue record gives as objPrefab), each built from the kind's rig with its parts as child
// transforms, the item slots, the body anchors (centre, HP bar, ice, muzzle), the hit box, the effect scales and
// the behaviour the record marks (walker, flyer or boss); and the scene's zombie manager.
#pragma once

namespace engine {
class World;
}

class TheZombieManager;

namespace content {

void RegisterZombieTemplates();

// The zombie manager with the catalogue and the shot sprite of each kind that shoots.
TheZombieManager* BuildZombieManager(engine::World& world);

}  // namespace content

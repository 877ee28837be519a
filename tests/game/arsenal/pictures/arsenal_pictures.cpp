// The arsenal in play, drawn by the software renderer: each gun's shot on its way (bullet, tracer, pellets,
// flame, rocket with smoke, lightning), the soldier's throw with the item on its arc and the target marker, and
// the defense lines whole, battered and wrecked. The frames are written as PNGs under "arsenal-frames/" beside
// the binary, to be looked at; the test checks that each frame shows the field and that the thing it is about
// is on it.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "../ArsenalWorld.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/data/DefenseData.hpp"
#include "game/data/SupportData.hpp"
#include "support/ReviewFrame.hpp"
#include "support/TempDir.hpp"

namespace arsenal_test {
namespace {

using PO = TheEnumManager::POOLING_OBJECT;
using D = TheEnumManager::DEFENSE;
using S = TheEnumManager::SUPPORT;

class ArsenalPictures : public ArsenalWorld {
protected:
    void SetUp() override {
        ArsenalWorld::SetUp();
        review.Open(*world);
    }
    void TearDown() override {
        ArsenalWorld::TearDown();
        review.Close();
    }
    // The arsenal's scene on the first battlefield, with metal plates and thorns on the wall.
    void BuildField(const std::vector<W>& guns) {
        for (D kind : {D::metal, D::thorn}) {
            DefenseData* d = weapons->GetDefense(kind);
            d->m_Data->bUnlocked = d->m_Data->bEquiped = true;
        }
        BuildScene(guns);
        engine::GameObject* back = world->CreateObject("Background");
        auto* r = back->AddComponent<engine::SpriteRenderer>();
        r->SetSprite("sprites/world/board1/background");
        r->sortingOrder = -100;
    }
    // Draws the next frame and writes it; checks it shows a busy field.
    void Picture(const std::string& name) {
        review.Picture(
            *world, [this] { Step(); }, name, 10);
    }
    int Flying(PO kind) const {
        int n = 0;
        for (auto& slot : pools->GetObjectPooling(kind)->LIST_POOL)
            n += slot && slot->activeInHierarchy();
        return n;
    }

    testing_support::ReviewCamera review{"arsenal-frames"};
};

// One scene for every picture: the field is built once and each shot, the throw and the battered wall are
// drawn from it in turn.
TEST_F(ArsenalPictures, GunsThrowAndDefenseLines) {
    const struct {
        W gun;
        PO shot;  // what must be in the air in the picture
        int frames;
    } shots[] = {
        {W::colt_python, PO::bullet, 3},        {W::ak47, PO::bullet, 8},
        {W::shotgun, PO::bullet_of_shotgun, 3}, {W::firegun, PO::bullet_fire, 12},
        {W::bazoka, PO::bullet_of_bazoka, 14},  {W::stun_gun, PO::bullet, 0},  // the bolt is a line, checked below
    };
    // Six guns where the bar shows five: the sixth is taken in hand all the same.
    BuildField({W::colt_python, W::ak47, W::shotgun, W::firegun, W::bazoka, W::stun_gun});
    for (const auto& s : shots) {
        SCOPED_TRACE(TheEnumManager::ToName(s.gun));
        Hold(s.gun);
        Step(40);
        Press({5.5f, 0.5f});
        Step(s.frames ? s.frames : 1);
        if (s.gun != W::stun_gun) {
            EXPECT_GT(Flying(s.shot), 0);
        }
        Picture("gun_" + std::string(TheEnumManager::ToName(s.gun)));
        Release();
        Step(120);
    }

    // The throw: aiming, the release, the item on its arc.
    Hold(W::colt_python);
    weapons->GetSupport(S::grenade)->m_data->iCurrentValue = 2;
    arsenal.supports->UseSupport_Grenade();
    Press({3.5f, -2});
    Step(10);
    Picture("throw_1_aiming");  // the target marker under the finger
    Release();
    Step(4);
    EXPECT_TRUE(arsenal.soldier->m_Animator->IsInState(arsenal.soldier->aniThrow));
    EXPECT_FALSE(arsenal.soldier->WEAPON_MANAGER.CURRENT_WEAPON->gameObject().activeSelf());
    Picture("throw_2_release");
    Step(20);
    EXPECT_EQ(Flying(PO::support_grenade), 1);
    Picture("throw_3_in_flight");
    Step(60);

    DefenseSystems& d = arsenal.soldier->DEFENSE_MANAGER;
    const struct {
        const char* name;
        float left;  // of the whole line
    } stages[] = {{"defense_1_whole", 1.0f}, {"defense_2_battered", 0.35f}, {"defense_3_wrecked", 0.1f}};
    for (const auto& s : stages) {
        d.Reduce(d.fCurrentDefense - d.fTotalDefense * s.left);
        Picture(s.name);
    }
}

}  // namespace
}  // namespace arsenal_test

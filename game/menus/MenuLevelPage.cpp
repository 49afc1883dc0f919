// MenuManager's level-selection page: ten level buttons in two rows that
// slide in from both sides, their locks, and the way into a level.
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/menus/MenuManager.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/PageLayout.h"

namespace game {

namespace {
using fl::tween::Ease;
// Where each level button's column lands (the upper and lower rows share them).
constexpr float kColumnX[5] = {0.02f, 0.22f, 0.41f, 0.61f, 0.81f};

// One timing for the whole page: a move waits 0.1 s and runs 0.2 s, so the page has settled or
// left after 0.3 s. Callers take a fresh Def for each image, so that an x or y set for one doesn't
// carry over to the next.
fl::tween::Def pageMove() { return {.time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack}; }
}  // namespace

// The level page as a table: artwork sizes on the build page, where each
// piece waits off screen, and where it goes coming in (or, going out, back
// to where it waited).
std::vector<PageRow> MenuManager::levelPage(bool comingIn) {
    using E = PageRow::Entrance;
    auto to = [&](std::optional<float> x, std::optional<float> y) {
        fl::tween::Def d = pageMove();
        d.x = x;
        d.y = y;
        return d;
    };
    std::vector<PageRow> page = {{levelSelGui.get(), fl::Vec2{548, 238}, levelselGuiPos, E::Move,
                                  to({}, comingIn ? 0.68f : levelselGuiPos.y)}};
    for (size_t i = 0; i < levelButtons.size(); ++i)
        page.push_back({levelButtons[i].get(), fl::Vec2{230, 147}, levelButtonPos[i], E::Move,
                        to(comingIn ? kColumnX[i % 5] : levelButtonPos[i].x, {})});
    page.push_back({homeSlGui.get(), fl::Vec2{155, 151}, homeSLGuiPos, E::Move, to({}, comingIn ? -0.02f : homeSLGuiPos.y)});
    page.push_back({moreSLGui.get(), fl::Vec2{170, 176}, moreSLGuiPos, E::Move, to({}, comingIn ? -0.04f : moreSLGuiPos.y)});
    return page;
}

void MenuManager::SetLevelSelection() { layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight}, levelPage(true)); }

void MenuManager::TweenLevelSel() { bringInPage(levelPage(true)); }

void MenuManager::DeTweenLevelSel() { bringInPage(levelPage(false)); }

void MenuManager::CheckLocks() {
    fl::KeyValueStore& store = runtime().store();
    int unlocked = store.getInt(saved::kLevelsUnlocked);
    if (unlocked == 0) {
        store.setInt(saved::kLevelsUnlocked, 1);
        unlocked = 1;
    }
    if (unlocked < 1 || unlocked > 9) return;
    for (int level = unlocked + 1; level <= 10; ++level)
        if (auto* b = levelButtons[static_cast<size_t>(level - 1)].get()) b->texture = lockTexture;
}

void MenuManager::SetLockToAll() {
    // Starts at index 1, so level 1 keeps its own picture.
    for (size_t i = 1; i < levelButtons.size(); ++i)
        if (auto* b = levelButtons[i].get()) b->texture = lockTexture;
}

void MenuManager::LoadLevel(int levelNo) {
    // The level number, counted from 1, goes into the store before the scene load is requested.
    runtime().store().setInt(saved::kLevel, levelNo);
    runtime().loadScene(scenes::kInGame);
}

}  // namespace game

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

fl::tween::Def pageMove() { return {.time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack}; }
}  // namespace

void MenuManager::SetLevelSelection() {
    // Sized from the build page and waiting off screen until the page comes in.
    std::vector<PageRow> page = {{levelSelGui.get(), fl::Vec2{548, 238}, levelselGuiPos, PageRow::Entrance::None, {}}};
    for (size_t i = 0; i < levelButtons.size(); ++i)
        page.push_back({levelButtons[i].get(), fl::Vec2{230, 147}, levelButtonPos[i], PageRow::Entrance::None, {}});
    page.push_back({moreSLGui.get(), fl::Vec2{170, 176}, moreSLGuiPos, PageRow::Entrance::None, {}});
    page.push_back({homeSlGui.get(), fl::Vec2{155, 151}, homeSLGuiPos, PageRow::Entrance::None, {}});
    layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight}, page);
}

void MenuManager::TweenLevelSel() {
    fl::tween::Def d = pageMove();
    d.y = 0.68f;
    fl::tween::move(levelSelGui.get(), d);
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        d = pageMove();
        d.x = kColumnX[i % 5];
        fl::tween::move(levelButtons[i].get(), d);
    }
    d = pageMove();
    d.y = -0.02f;
    fl::tween::move(homeSlGui.get(), d);
    d = pageMove();
    d.y = -0.04f;
    fl::tween::move(moreSLGui.get(), d);
}

void MenuManager::DeTweenLevelSel() {
    fl::tween::Def d = pageMove();
    d.y = levelselGuiPos.y;
    fl::tween::move(levelSelGui.get(), d);
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        d = pageMove();
        d.x = levelButtonPos[i].x;
        fl::tween::move(levelButtons[i].get(), d);
    }
    d = pageMove();
    d.y = homeSLGuiPos.y;
    fl::tween::move(homeSlGui.get(), d);
    d = pageMove();
    d.y = moreSLGuiPos.y;
    fl::tween::move(moreSLGui.get(), d);
}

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
    for (size_t i = 1; i < levelButtons.size(); ++i)
        if (auto* b = levelButtons[i].get()) b->texture = lockTexture;
}

void MenuManager::LoadLevel(int levelNo) {
    runtime().store().setInt(saved::kLevel, levelNo);
    runtime().loadScene(scenes::kInGame);
}

}  // namespace game

/*
 * Plays the pose named by posName: one cross-fade for a held stance, or a routine that loops
 * through clips with timed waits. On start it looks up the clip player and hands over to ApplyPos,
 * which picks the stance or starts the routine. Pos1 and Pos2 feed a step table to cycle, while
 * Pos3 has its own loop because it also switches the two hand apples on and off between clips.
 */
#include "game/apple/CharacterCont.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/apple/GameManager.h"
#include "game/state/LevelState.h"

namespace game {

namespace {
void setActive(const fl::Handle<fl::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void CharacterCont::bind(fl::ClassBinder<CharacterCont>& c) {
    c.field("posName", &CharacterCont::posName);
    c.field("appleLeft", &CharacterCont::appleLeft);
    c.field("appleRight", &CharacterCont::appleRight);
    c.op("ApplyPos", &CharacterCont::ApplyPos);
    c.op("Pos1", &CharacterCont::Pos1);
    c.op("Pos2", &CharacterCont::Pos2);
    c.op("Pos3", &CharacterCont::Pos3);
}

void CharacterCont::started() {
    if (appleLeft) appleLeftPos = appleLeft->position();
    passesApples_ = appleLeft && appleRight;
    anim = getComponent<fl::anim::ClipPlayer>();
    // fade and mayCycle both need anim, so it is looked up before this call.
    ApplyPos();
}

void CharacterCont::ApplyPos() {
    // For the cycles posName is also the name under which bind registered the routine, so the two
    // must match. An unlisted name leaves the pose alone.
    if (posName == "set") fade("Set");
    else if (posName == "Idle") fade("IdleState");
    else if (posName == "Tpose") fade("Tpos");
    else if (posName == "Pos1" || posName == "Pos2" || posName == "Pos3") startRoutine(posName);
}

void CharacterCont::keepSurvivorShown() {
    if (!passesApples_) return;
    if (!appleLeft) setActive(appleRight, true);
    else if (!appleRight) setActive(appleLeft, true);
}

bool CharacterCont::mayCycle() const { return anim && !levelState(runtime()).levelFailed; }

void CharacterCont::fade(const char* clip) {
    if (anim) anim->crossFade(clip);
}

namespace {
using Step = CharacterCont::PoseStep;
constexpr Step kPos1[] = {{"CSawIdle", 0.5}, {"Csaw", 0.625}, {"CSawIdle", 0.5}, {"Csaw1", 0.792}};
constexpr Step kPos2[] = {{"Idle", 0.5}, {"LeftHand", 1}, {"Idle", 0.5}, {"RightHand", 1}};
}  // namespace

// Each cycle checks once at its top, so a lost level stops the character at
// the end of the cycle that is running.
fl::Routine CharacterCont::cycle(std::span<const PoseStep> steps) {
    while (mayCycle()) {
        // The span must outlive each wait, which kPos1 and kPos2 do as constants at namespace
        // scope.
        for (const PoseStep& step : steps) {
            fade(step.clip);
            co_await fl::waitSeconds(step.wait);
        }
    }
}

fl::Routine CharacterCont::Pos1() { return cycle(kPos1); }

fl::Routine CharacterCont::Pos2() { return cycle(kPos2); }

fl::Routine CharacterCont::Pos3() {
    while (mayCycle()) {
        const bool passing = static_cast<bool>(appleLeft);
        if (passing) {
            setActive(appleRight, true);
            setActive(appleLeft, false);
        }
        // Has to follow the block above, which hides appleLeft even when appleRight is gone; this
        // shows the last apple again.
        keepSurvivorShown();
        fade("Idle");
        co_await fl::waitSeconds(0.5);

        fade("singleHand");
        // Tested afresh after each wait, as the apple may have been shot meanwhile.
        if (appleLeft) {
            setActive(appleLeft, false);
            setActive(appleRight, true);
            appleLeft->setPosition(appleLeftPos);
        }
        keepSurvivorShown();
        co_await fl::waitSeconds(1.792);

        fade("IdleS2");
        if (appleLeft) {
            setActive(appleRight, false);
            setActive(appleLeft, true);
        }
        keepSurvivorShown();
        co_await fl::waitSeconds(0.5);

        if (appleLeft) {
            setActive(appleRight, false);
            setActive(appleLeft, true);
        }
        keepSurvivorShown();
        fade("singleHand2");
        co_await fl::waitSeconds(1.792);

        fade("Idle");
        co_await fl::waitSeconds(0.5);
    }
}

}  // namespace game

using game::CharacterCont;
FLETCHER_COMPONENT(CharacterCont)

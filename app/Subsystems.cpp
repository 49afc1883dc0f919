#include "app/Backend.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Presses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Gui.h"
#include "game/ads/HouseAdProvider.h"
#include "game/ui/SceneWords.h"

namespace fl::app {

void installSubsystems(Runtime& rt, const Options& options, Backend& backend) {
    // GUI hooks run in every run (headless too); the windowed backend adds the renderer.
    rt.addSubsystem(std::make_unique<PhysicsSystem>());  // stage 2
    rt.addSubsystem(std::make_unique<PressSystem>());    // stage 6
    rt.addSubsystem(std::make_unique<GuiLayer>());
    rt.addSubsystem(std::make_unique<tween::TweenSystem>());     // stage 5, order 100
    rt.addSubsystem(std::make_unique<anim::AnimationSystem>());  // stage 5, order 200
    {
        // Headless runs have no audio device; --audio-wav records the mix in any run.
        audio::AudioConfig config;
        config.useDevice = !options.headless;
        config.recordPath = options.audioWav;
        rt.addSubsystem(std::make_unique<audio::AudioSystem>(std::move(config)));  // stage 7
    }
    // Each scene's words in the player's language.
    rt.addSubsystem(std::make_unique<game::SceneWords>());
    // The house advert card; --no-ads keeps it from ever showing.
    rt.addSubsystem(std::make_unique<game::ads::HouseAdProvider>(!options.noAds));
}

}  // namespace fl::app

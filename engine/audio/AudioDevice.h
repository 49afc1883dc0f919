#pragma once
// Where the sound goes: a real output device, or nowhere. The mixer stays
// the clock of playback (it decides when a clip has ended); a device only
// mirrors the voices it is told about, so the game behaves the same with
// or without one.
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace fl::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual void start(VoiceId id, const std::shared_ptr<const Clip>& clip, const VoiceParams& params) = 0;
    virtual void update(VoiceId id, const VoiceParams& params) = 0;
    virtual void stop(VoiceId id) = 0;     // cut off now
    virtual void release(VoiceId id) = 0;  // the mixer saw it end: let the device play out its last samples
    virtual void setListener(const Listener& listener) = 0;
    virtual void endFrame() {}
    // Holds all output while the game is suspended (minimised, unfocused).
    virtual void setSuspended(bool suspended) {}
};

// Headless runs, and windowed runs without a usable device.
class SilentDevice : public AudioDevice {
public:
    std::string name() const override { return "silent"; }
    void start(VoiceId, const std::shared_ptr<const Clip>&, const VoiceParams&) override {}
    void update(VoiceId, const VoiceParams&) override {}
    void stop(VoiceId) override {}
    void release(VoiceId) override {}
    void setListener(const Listener&) override {}
};

// The default output through OpenAL Soft; nullptr, with the reason in
// `why`, when no device or context can be opened.
std::unique_ptr<AudioDevice> openOpenAlDevice(std::string& why);

}  // namespace fl::audio

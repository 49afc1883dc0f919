/*
 * Turns clip JSON into an immutable Clip and samples its curves at a given time. parseClip()
 * checks each field as it reads it and throws a LoadError naming the file and field at the first
 * mistake, so no partly read clip is returned. Sampling leans on those checks: it does not test
 * for empty key lists or unordered times itself. Each curve fills either values or rotations,
 * parallel to its times, and must be sampled with the matching method.
 */
#include "engine/anim/Clip.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonFile.h"

namespace fl::anim {

namespace detail {

// Always throws; the parsing code relies on this and carries on after a call as if the field were
// valid.
void fail(const std::string& file, const std::string& field, const std::string& what) {
    throw LoadError(file + ": " + field + ": " + what);
}

}  // namespace detail

namespace {

using detail::fail;


// Comparing a JSON value of another type with a text is simply false, so a number or null also
// ends in the error.
Interpolation readInterpolation(const nlohmann::json& j, const std::string& file, const std::string& field) {
    if (j == "linear") return Interpolation::Linear;
    if (j == "smooth") return Interpolation::Smooth;
    fail(file, field, "expected \"linear\" or \"smooth\", got " + briefJson(j));
}

// Eases in and out with zero slope at both ends: 0.25 becomes about 0.156, 0.5 stays 0.5 and 1
// stays 1.
float smooth(float u) { return u * u * (3 - 2 * u); }

// Segment of t among the key times: index of the key at or before t and the
// fraction towards the next one.
void locate(const std::vector<float>& times, float t, size_t& i, float& u) {
    // Times outside the keys hold the nearest end key. The list must not be empty, as front() and
    // back() need an element.
    if (t <= times.front()) {
        i = 0;
        u = 0;
        return;
    }
    if (t >= times.back()) {
        i = times.size() - 1;
        u = 0;
        return;
    }
    // upper_bound finds the first key after t, so one step back is the segment's start. With keys
    // at 0, 1 and 3 and t = 2 it finds index 2, giving i = 1 and u = (2 - 1) / 2 = 0.5.
    i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    u = span > 0 ? (t - times[i]) / span : 0;
}

}  // namespace

Vec3 Curve::sampleVector(float t) const {
    size_t i;
    float u;
    locate(times, t, i, u);
    // Needed beyond speed: at or past the last key i is the final index, and reading i + 1 would
    // run off the list.
    if (u == 0) return values[i];
    if (interpolation == Interpolation::Smooth) u = smooth(u);
    return values[i] + (values[i + 1] - values[i]) * u;
}

Quat Curve::sampleRotation(float t) const {
    size_t i;
    float u;
    locate(times, t, i, u);
    if (u == 0) return rotations[i];
    if (interpolation == Interpolation::Smooth) u = smooth(u);
    // Takes the shorter way round: keys at 0 and 270 degrees about one axis turn 90 degrees
    // backwards. A longer turn needs keys in between.
    return glm::slerp(rotations[i], rotations[i + 1], u);
}

std::shared_ptr<const Clip> parseClip(const nlohmann::json& j, const std::string& name, const std::string& file) {
    if (!j.is_object()) fail(file, "(top)", "expected an object, got " + briefJson(j));
    auto clip = std::make_shared<Clip>();
    clip->name = name;

    if (j.contains("wrap")) {
        const auto& w = j["wrap"];
        if (w == "once") clip->wrap = WrapMode::Once;
        else if (w == "loop") clip->wrap = WrapMode::Loop;
        else if (w == "clamp") clip->wrap = WrapMode::Clamp;
        else fail(file, "wrap", "expected \"once\", \"loop\" or \"clamp\", got " + briefJson(w));
    }
    // Read before the curves, because each curve without its own setting takes this one.
    Interpolation fallback = Interpolation::Linear;
    if (j.contains("interpolation")) fallback = readInterpolation(j["interpolation"], file, "interpolation");

    float lastKey = 0;
    if (j.contains("curves")) {
        const auto& list = j["curves"];
        if (!list.is_array()) fail(file, "curves", "expected a list, got " + briefJson(list));
        for (size_t ci = 0; ci < list.size(); ++ci) {
            const auto& c = list[ci];
            const std::string at = "curves[" + std::to_string(ci) + "]";
            if (!c.is_object()) fail(file, at, "expected an object, got " + briefJson(c));
            Curve curve;
            if (c.contains("path")) {
                if (!c["path"].is_string()) fail(file, at + ".path", "expected a text, got " + briefJson(c["path"]));
                curve.path = c["path"].get<std::string>();
            }
            if (!c.contains("property")) fail(file, at + ".property", "missing");
            const auto& p = c["property"];
            if (p == "position") curve.property = Property::Position;
            else if (p == "rotation") curve.property = Property::Rotation;
            else if (p == "scale") curve.property = Property::Scale;
            else fail(file, at + ".property", "expected \"position\", \"rotation\" or \"scale\", got " + briefJson(p));
            curve.interpolation = c.contains("interpolation")
                                      ? readInterpolation(c["interpolation"], file, at + ".interpolation")
                                      : fallback;
            if (!c.contains("keys")) fail(file, at + ".keys", "missing");
            const auto& keys = c["keys"];
            // An empty list is refused here because locate() and the last-key lookup below both
            // need at least one key.
            if (!keys.is_array() || keys.empty()) fail(file, at + ".keys", "expected a list of keys, got " + briefJson(keys));
            for (size_t ki = 0; ki < keys.size(); ++ki) {
                const auto& k = keys[ki];
                const std::string kat = at + ".keys[" + std::to_string(ki) + "]";
                if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](auto& x) { return x.is_number(); }))
                    fail(file, kat, "expected [time, x, y, z], got " + briefJson(k));
                const float t = k[0].get<float>();
                if (t < 0) fail(file, kat, "time must not be negative");
                // Strictly rising times keep the binary search in locate() valid and every segment
                // longer than zero; two keys at the same time are refused.
                if (!curve.times.empty() && t <= curve.times.back()) fail(file, kat, "key times must rise");
                const Vec3 v{k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
                curve.times.push_back(t);
                // Rotation keys are given as Euler angles in degrees and converted once here, so
                // sampling works on quaternions alone.
                if (curve.property == Property::Rotation) curve.rotations.push_back(eulerDegrees(v));
                else curve.values.push_back(v);
            }
            lastKey = std::max(lastKey, curve.times.back());
            clip->curves.push_back(std::move(curve));
        }
    }

    // Without a "length" the clip ends at the latest key of all its curves: last keys at 0.5 and
    // 1.2 give 1.2, and no curves give 0. An explicit length replaces this and may be shorter or
    // longer than the keys.
    clip->length = lastKey;
    if (j.contains("length")) {
        const auto& l = j["length"];
        if (!l.is_number() || l.get<float>() < 0) fail(file, "length", "expected a number of seconds, got " + briefJson(l));
        clip->length = l.get<float>();
    }

    // Events come after the length because their times are checked against it: in a clip of 1.2
    // seconds an event at 1.2 is accepted and one at 1.3 refused.
    if (j.contains("events")) {
        const auto& list = j["events"];
        if (!list.is_array()) fail(file, "events", "expected a list, got " + briefJson(list));
        for (size_t ei = 0; ei < list.size(); ++ei) {
            const auto& e = list[ei];
            const std::string at = "events[" + std::to_string(ei) + "]";
            if (!e.is_object()) fail(file, at, "expected an object, got " + briefJson(e));
            if (!e.contains("time") || !e["time"].is_number()) fail(file, at + ".time", "expected a number of seconds");
            if (!e.contains("message") || !e["message"].is_string() || e["message"].get<std::string>().empty())
                fail(file, at + ".message", "expected an operation name");
            ClipEvent ev{e["time"].get<float>(), e["message"].get<std::string>()};
            if (ev.time < 0 || ev.time > clip->length) fail(file, at + ".time", "outside the clip (0 to its length)");
            clip->events.push_back(std::move(ev));
        }
        // The file may list events in any order. The sort is stable, so events at the same time
        // keep their order from the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// The path serves for error messages, while name is what the clip itself carries.
std::shared_ptr<const Clip> loadClipFile(const std::filesystem::path& file, const std::string& name) {
    return parseClip(readJsonFile(file, file.string()), name, file.string());
}

}  // namespace fl::anim

#pragma once
// What loading a scene, template or content file shares with the field codecs.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class SceneObject;

// A problem in a scene, template or content file. The loader adds the file,
// object path and field to the message.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Collects reference fix-ups while a tree is built; they resolve once every
// object of the tree exists.
struct LoadContext {
    std::function<SceneObject*(std::string_view path)> resolve;
    std::vector<std::function<void()>> fixups;
    std::string where;  // "file: object path, field" for errors raised by fix-ups
};

}  // namespace fl

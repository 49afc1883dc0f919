#pragma once
// The low-time warning beep: started once, not restarted while it plays.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class beepcontrol : public fl::Component {
public:
    std::string beepsound;

    static void bind(fl::ClassBinder<beepcontrol>& c);
    void started() override;
    void startBeepSound();
    void stopBeepSound();
    bool playing() const { return isplaying; }

private:
    bool isplaying = false;
};

}  // namespace game

#pragma once
// A scene control that opens the privacy page: the address is the
// "privacy-url" setting (--privacy-url), opened through the host platform.
#include "engine/core/Component.h"

namespace game::ads {

class PrivacyOpen : public fl::Component {
public:
    static constexpr const char* kSetting = "privacy-url";

    static void bind(fl::ClassBinder<PrivacyOpen>& c);
    void OpenPP();
};

}  // namespace game::ads

/*
 * Gives scene controls an OpenPP operation that reads the address from the settings at each call;
 * when it is empty, nothing is opened.
 */
#include "game/ads/PrivacyOpen.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace game::ads {

void PrivacyOpen::bind(fl::ClassBinder<PrivacyOpen>& c) { c.op("OpenPP", &PrivacyOpen::OpenPP); }

void PrivacyOpen::OpenPP() {
    fl::Runtime& rt = runtime();
    const std::string url = rt.setting(kSetting);
    if (!url.empty()) rt.host().openUrl(url);
}

}  // namespace game::ads

using game::ads::PrivacyOpen;
FLETCHER_COMPONENT(PrivacyOpen)

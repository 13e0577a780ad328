/*
 * Traces each advertising call under "ads" and shows nothing, so the game runs the same without an
 * ad service.
 */
#include "util/Ads.h"

#include "runtime/Trace.h"
#include "util/Utility.h"

namespace velmora {

void Ads::showBanner() {
    rt::Trace::debug("ads", "Ads::showBanner");
}
void Ads::hideBanner() {
    rt::Trace::debug("ads", "Ads::hideBanner");
}
void Ads::showInterstitial() {
    rt::Trace::debug("ads", "Ads::showInterstitial");
}
void Ads::showInterstitialThen(const std::function<void()>& onComplete) {
    rt::Trace::debug("ads", "Ads::showInterstitialThen");
    // Nothing is shown to wait for, so the continuation runs within this call.
    Utility::execute(onComplete);
}
void Ads::syncLayout() {
    rt::Trace::debug("ads", "Ads::syncLayout");
}

} // namespace velmora

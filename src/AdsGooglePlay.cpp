/*
 * Answers the game's ad calls on a platform with no ad service: requests for a banner or a plain
 * interstitial only leave a trace.
 */
#include "AdsGooglePlay.h"

#include "runtime/Trace.h"
#include "util/Platform.h"
#include "util/Utility.h"

namespace velmora {

void AdsGooglePlay::showBanner() {
    rt::Trace::info("ads", "no ad service on this platform");
}

void AdsGooglePlay::showInterstitial() {
    rt::Trace::info("ads", "no ad service on this platform");
}

void AdsGooglePlay::showInterstitialThen(const std::function<void()>& onComplete) {
    // In development the base class decides when onComplete runs; otherwise it runs before this
    // call returns, so callers must be ready for that.
    if (Platform::isDevelopmentEnvironment()) {
        Ads::showInterstitialThen(onComplete);
        return;
    }
    // No interstitial can ever be ready here: go on at once.
    Utility::execute(onComplete);
}

void AdsGooglePlay::syncLayout() {
    if (!_banner) return;
    if (_banner->width() != _creativeWidth) _banner->setWidth(_creativeWidth);
    _banner->setX((_stage->stageWidth() - _banner->width()) / 2);
    _banner->setY(_stage->stageHeight() - _banner->height());
}

} // namespace velmora

#include "util/Ads.h"

#include "util/Utility.h"

#include <cstdio>

namespace velmora {

namespace {
void trace(const char* line) { std::fprintf(stderr, "%s\n", line); }
} // namespace

void Ads::showBanner() { trace("Ads::showBanner"); }
void Ads::hideBanner() { trace("Ads::hideBanner"); }
void Ads::showInterstitial() { trace("Ads::showInterstitial"); }
void Ads::showInterstitialThen(const std::function<void()>& onComplete) {
    trace("Ads::showInterstitialThen");
    Utility::execute(onComplete);
}
void Ads::syncLayout() { trace("Ads::syncLayout"); }

} // namespace velmora

#pragma once
#include <functional>

namespace velmora {

// Advertising of a store build. The default only traces each call; the game requests no ad.
class Ads {
  public:
    virtual ~Ads() = default;
    virtual void showBanner();
    virtual void hideBanner();
    virtual void showInterstitial();
    // Calls onComplete exactly once; the default does so before returning.
    virtual void showInterstitialThen(const std::function<void()>& onComplete);
    // Keeps a banner, if any, in place after a layout change.
    virtual void syncLayout();
};

} // namespace velmora

#pragma once
#include "runtime/DisplayObject.h"
#include "util/Ads.h"

#include <memory>

namespace velmora {

// The Google Play build's ads. The game requests none, and the desktop has no ad service, so there is
// never a banner to keep in place.
class AdsGooglePlay : public Ads {
  public:
    explicit AdsGooglePlay(rt::Stage& stage) : _stage(&stage) {}
    void showBanner() override;
    void hideBanner() override {}
    void showInterstitial() override;
    void showInterstitialThen(const std::function<void()>& onComplete) override;
    void syncLayout() override;

  private:
    rt::Stage* _stage;
    std::shared_ptr<rt::DisplayObject> _banner;
    double _creativeWidth = 0;
};

} // namespace velmora

#pragma once
#include "menu/ViewManager.h"

#include <memory>
#include <string>

namespace velmora {

class WalkthroughVideoScreen;

// One level's walkthrough video. On the Android builds the watch button opens the video's watch page
// outside the app; the desktop has no embedded web view, so elsewhere the screen shows only its backdrop
// and the close button.
class WalkthroughVideo : public ViewManager {
  public:
    static constexpr int SECRET_ROOM_LEVEL = 666;
    // Used when the "videoSite" publisher setting is empty.
    static constexpr const char* DEFAULT_VIDEO_SITE = "https://www.youtube.com";

    WalkthroughVideo(Menu& menu, int level);
    ~WalkthroughVideo() override;

    const std::string& videoLink() const { return _videoLink; }
    // None once the view is gone.
    std::shared_ptr<WalkthroughVideoScreen> screen() const { return _screen.lock(); }

    // The video id of a level (1 to 18, or 666 for the secret room); "-" for a level without one.
    static std::string videoId(int level);
    static bool hasVideo(int level) { return videoId(level) != "-"; }
    // The site's watch page on the Android builds, its embed page on the others.
    static std::string linkFor(int level);

  private:
    void onViewAddedToStage();
    void onViewRemovedFromStage();
    void handleResizing();

    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<WalkthroughVideoScreen> _screen;
    std::string _videoLink;
    double _originalCloseButtonX = 0;
    double _originalCloseButtonY = 0;
    std::weak_ptr<rt::DisplayObject> _stage;
    rt::ListenerId _resizeListener = 0;
};

} // namespace velmora

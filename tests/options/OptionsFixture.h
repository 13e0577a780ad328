#pragma once
#include "core/Configuration.h"
#include "documents/Menu/LevelButtonView.h"
#include "runtime/Links.h"
#include "runtime/SoundLibrary.h"
#include "screens/ScreensFixture.h"
#include "support/RecordingMixer.h"
#include "util/Publisher.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// The root view with a mixer that records what plays, links captured instead of opened, and known
// store links and video ids.
class OptionsTest : public ScreensTest {
  protected:
    std::shared_ptr<MixerLog> played;
    std::vector<std::string> opened;

    void SetUp() override {
        played = useRecordingMixer();
        rt::Links::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Publisher::applySettings({{"rateLinkGooglePlay", "https://play.example/store?id=zorvanel"},
                                  {"rateLinkAmazon", "https://amazon.example/zorvanel"},
                                  {"rateLinkAppStore", "https://apps.example/zorvanel"},
                                  {"walkthroughVideo1", "aaaaaaaaaa1"},
                                  {"walkthroughVideo8", "hhhhhhhhhh8"},
                                  {"walkthroughVideoSpecial", "sssssssssss"}});
        ScreensTest::SetUp();
    }
    void TearDown() override {
        ScreensTest::TearDown();
        rt::Links::setOpener({});
        Publisher::resetSettings();
        rt::SoundLibrary::shutdown();
        Configuration::resetToDefaults();
        Platform::init(Platform::GOOGLE_PLAY);
    }

    // Opens a screen the way its openers do: a new controller, its view on top of the menu layer.
    template <class T, class... Args> std::shared_ptr<T> open(Args... args) {
        auto screen = std::make_shared<T>(*menu, args...);
        menu->viewMenu()->addChild(screen->view());
        return screen;
    }
    // The numbers on the level buttons placed in a screen document, in the order they were added.
    static std::vector<std::string> levelNumbers(const rt::Sprite& screen) {
        std::vector<std::string> numbers;
        for (const auto& child : screen.children()) {
            auto* holder = dynamic_cast<rt::Sprite*>(child.get());
            if (!holder || holder->numChildren() == 0) continue;
            if (auto* button = dynamic_cast<LevelButtonView*>(holder->getChildAt(0));
                button && button->number)
                numbers.push_back(button->number->text());
        }
        return numbers;
    }
    // Visible on the display: the object and every ancestor.
    static bool showing(const rt::DisplayObject* o) {
        if (!o) return false;
        for (; o; o = o->parent())
            if (!o->visible()) return false;
        return true;
    }
};

} // namespace velmora::test

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "examples/widgets/WidgetsSample.h"

namespace {

// The sample works through real input and shows no missing asset; its screenshots are for
// looking at (written to the data folder, or to NURVELO_WIDGETS_SHOTS when set).
TEST(WidgetsSample, EveryWidgetAnswersAPlayer) {
    engine::Log::clear();
    engine::RuntimeOptions o;
    o.headless = true;
    o.width = 768;
    o.height = 1280;
    engine::testing::Harness h(o, [] {
        engine::Label::setDefaultFont("font/po.ttf");
        engine::Director::instance().setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
        engine::Director::instance().runWithScene(examples::makeWidgetsSample());
    });
    ASSERT_TRUE(h.boot());
    const char* dir = std::getenv("NURVELO_WIDGETS_SHOTS");
    const std::string out = dir ? dir : h.dataDir();
    EXPECT_TRUE(h.shot(out + "/widgets-start.png"));

    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("OK"))));
    EXPECT_TRUE(h.hasText("Tombol OK"));
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Mati"))));
    EXPECT_TRUE(h.hasText("Tombol OK"));  // disabled
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Mapel 2"))));
    EXPECT_TRUE(h.hasText("Mapel 2"));
    h.drag({192, 650}, {192, 400}, 0.2);  // scroll the subjects up
    h.drag({600, 890}, {150, 890}, 0.1);  // next page
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Halaman 2 dari 3"));
    h.tap({560, 1100});
    h.type("Siti Aminah");
    EXPECT_TRUE(h.hasText("Siti Aminah"));
    h.drag({200, 1100}, {300, 1100}, 0.2);
    EXPECT_TRUE(h.hasText("Ukuran 92%"));
    EXPECT_TRUE(h.shot(out + "/widgets-used.png"));
    EXPECT_EQ(engine::Log::warningCount(), 0u) << engine::Log::warnings().front();
}

}  // namespace

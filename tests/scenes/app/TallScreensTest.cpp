// Tall phones and tablets give more height than the design: what used to hang from the top
// stands in the middle of the screen instead, at the frame sizes of a small phone, a tall
// phone and a tablet.
#include <gtest/gtest.h>

#include <string>

#include "../FrameSizes.h"
#include "../GameHarness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using engine::Node;
using engine::Rect;


float visibleHeight() { return engine::Director::instance().getVisibleSize().height; }

TEST(TallScreens, TheCertificateAndItsShareButtonStandInTheMiddleApart) {
    for (FrameSize size : kFrameSizes) {
        SCOPED_TRACE(sizeName(size));
        GameHarness game(headlessOptions(size.width, size.height), "Sertifikat");
        auto& h = game.harness;
        h.wait(1.0);
        Node* certificate = h.findNode("sertifikat");
        Node* share = h.findNode("sertifikat-bagikan");
        ASSERT_TRUE(certificate && share);
        const Rect frame = worldBox(*certificate), button = worldBox(*share);
        EXPECT_LT(button.maxY(), frame.minY()) << "the share button overlaps the certificate's frame";
        const float above = visibleHeight() - frame.maxY(), below = button.minY();
        EXPECT_GE(below, 0);
        EXPECT_NEAR(above, below, 1.0f) << "the certificate does not stand in the middle";
        // The share and print buttons stand side by side, apart, in the middle of the width.
        Node* print = h.findNode("sertifikat-cetak");
        ASSERT_TRUE(print);
        const Rect printing = worldBox(*print);
        EXPECT_LT(button.maxX(), printing.minX()) << "the share and print buttons overlap";
        EXPECT_NEAR(button.minX() + printing.maxX(), engine::Director::instance().getVisibleSize().width, 2.0f)
            << "the two buttons are not centred";
        EXPECT_LT(printing.maxY(), frame.minY()) << "the print button overlaps the certificate's frame";
        EXPECT_GE(printing.minY(), 0);
    }
}

// The calculator's keys and lines keep their places about the middle of the screen, however
// tall it is.
TEST(TallScreens, TheCalculatorClosesUpAroundTheMiddle) {
    float keyFromMiddle[std::size(kFrameSizes)] = {}, displayFromMiddle[std::size(kFrameSizes)] = {};
    for (size_t i = 0; i < std::size(kFrameSizes); ++i) {
        SCOPED_TRACE(sizeName(kFrameSizes[i]));
        GameHarness game(headlessOptions(kFrameSizes[i].width, kFrameSizes[i].height), "Bermain");
        auto& h = game.harness;
        h.wait(2.0);
        Node* tools = h.findNode("alat");
        ASSERT_TRUE(tools);
        h.tap(h.screenCentreOf(*tools));
        h.wait(1.0);
        Node* key = h.findNode("C");
        Node* display = h.findNode("kalkulator-layar");
        ASSERT_TRUE(key && display);
        const float middle = visibleHeight() / 2;
        keyFromMiddle[i] = worldBox(*key).midY() - middle;
        displayFromMiddle[i] = worldBox(*display).midY() - middle;
        EXPECT_LT(worldBox(*key).maxY(), worldBox(*display).minY()) << "the keys run into the display";
    }
    for (size_t i = 1; i < std::size(kFrameSizes); ++i) {
        EXPECT_NEAR(keyFromMiddle[i], keyFromMiddle[0], 1.0f) << sizeName(kFrameSizes[i]);
        EXPECT_NEAR(displayFromMiddle[i], displayFromMiddle[0], 1.0f) << sizeName(kFrameSizes[i]);
    }
}

}  // namespace

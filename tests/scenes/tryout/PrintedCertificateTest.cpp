#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "../GameHarness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/ui/Toast.h"
#include "tests/support/TempDir.h"
#include "tryout/History.h"
#include "tryout/Sertifikat.h"

namespace fs = std::filesystem;

namespace {

// A PNG's width and height from its header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

void tapNode(engine::testing::Harness& h, const std::string& name) {
    engine::Node* node = h.findNode(name);
    ASSERT_TRUE(node) << name;
    h.tap(h.screenCentreOf(*node));
}

const std::string kEntry =
    "<riwayat><tanggal>01 January 2027</tanggal><mapel><0>85</0><1>70</1><2>90</2><3>100</3>"
    "<4>60</4><5>75</5><6>80</6><7>95</7></mapel></riwayat>";

// The certificate is drawn from the design, not captured from the window: a small window, a
// tall phone and a tablet all give the same print-sized picture.
TEST(PrintedCertificate, IsDrawnAtPrintResolutionWhateverTheWindow) {
    const std::pair<int, int> windows[] = {{422, 704}, {1080, 2340}, {1536, 2048}};
    for (const auto& [w, h] : windows) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Sertifikat::xml = tryout::certificateInput(kEntry);
        GameHarness game(headlessOptions(w, h), "Sertifikat");
        auto& harness = game.harness;
        harness.wait(1.0);
        ASSERT_EQ(harness.sceneClass(), "Sertifikat");
        tapNode(harness, "sertifikat-bagikan");
        harness.wait(0.5);
        const std::string png = Sertifikat::pictureFile();
        ASSERT_TRUE(fs::exists(png));
        EXPECT_EQ(pngSize(png), std::make_pair(uint32_t{Sertifikat::kPrintWidth}, uint32_t{Sertifikat::kPrintHeight}));
        EXPECT_EQ(Sertifikat::kPrintWidth, 2304);
        EXPECT_EQ(Sertifikat::kPrintHeight, 3840);
        // The share goes on as before, with the picture in the data folder.
        bool shared = false;
        for (const auto& call : game.host->calls()) shared = shared || call.method == "ShareImage";
        EXPECT_TRUE(shared);
        // The screen is as it was: the buttons and the texts are back.
        EXPECT_TRUE(harness.findNode("sertifikat-bagikan"));
        EXPECT_TRUE(harness.hasText("Try Out Ujian Madrasah"));
    }
}

TEST(PrintedCertificate, CetakWritesAnA4PdfBesideThePicture) {
    Sertifikat::xml = tryout::certificateInput(kEntry);
    GameHarness game(headlessOptions(422, 704), "Sertifikat");
    auto& h = game.harness;
    h.wait(1.0);
    tapNode(h, "sertifikat-cetak");
    h.wait(0.3);
    const std::string pdf = Sertifikat::printFile();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(fs::path(pdf).parent_path(), fs::path(Sertifikat::pictureFile()).parent_path());
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // A4 is 595.28 x 841.89 points.
    EXPECT_TRUE(std::regex_search(bytes, std::regex(R"(/MediaBox \[ 0 0 595\.2[78]\d* 841\.89\d* \])")));
    EXPECT_EQ(pngSize(Sertifikat::pictureFile()).first, 2304u);
    // The notice names the folder below the home folder, and a folder elsewhere whole.
    const fs::path folder = fs::path(pdf).parent_path();
    struct Case {
        const char* name;
        std::string home, shown;
    };
    for (const Case& c : {Case{"under home", folder.parent_path().string() + "/", folder.filename().string()},
                          Case{"elsewhere", "/nowhere/ani", folder.string()}}) {
        SCOPED_TRACE(c.name);
        test_support::ScopedEnv home("HOME", c.home.c_str());
        engine::Toast::clearRecord();
        tapNode(h, "sertifikat-cetak");
        h.wait(0.3);
        EXPECT_EQ(engine::Toast::shown(), std::vector<std::string>{"Sertifikat siap dicetak di folder " + c.shown});
    }
}

}  // namespace

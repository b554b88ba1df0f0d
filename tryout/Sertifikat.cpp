/*
 * Shows one history entry as a certificate and turns that certificate into a picture or a
 * printable PDF. The entry arrives as text in the static xml, which fillScores parses while init
 * builds the screen. Sharing and printing both go through renderForPrint, which borrows the node
 * on screen, draws it off-screen at a fixed size and puts it back as it was. capturing_ keeps a
 * share from overlapping another share or a print. Closing leads back to the history or to the
 * subject list, depending on prevScene.
 */
#include "tryout/Sertifikat.h"

#include <algorithm>
#include <filesystem>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/PictureShare.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PdfDocument.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Toast.h"
#include "tryout/History.h"
#include "tryout/PilihMapel.h"
#include "tryout/Riwayat.h"

using namespace engine;

namespace {

constexpr float kDimOpacity = 100, kFadeSeconds = 0.5f;
// On the certificate: x and distance from its top.
constexpr float kCloseX = 65, kCloseBelowTop = 54, kCloseScale = 0.6f;
constexpr float kCentreX = 384, kTitleBelowTop = 367, kNameBelowTop = 503, kSmallestName = 0.4f;
// The table of subjects: its body runs from kTableTop to kTableBottom below the certificate's
// top, between kTableLeft and kTableRight. Eight lines fill it at kLineStep apart; more lines
// share the same height, closer and in smaller letters, so any number of subjects fits.
constexpr float kTableTop = 605, kTableBottom = 893, kTableLeft = 112, kTableRight = 524;
constexpr float kSubjectX = 138, kScoreX = 446, kLineStep = 36, kLineSize = 24;
// 446 - 138 - 24 = 284, which leaves a gap of 24 between the longest name and its score.
constexpr float kSubjectWidth = kScoreX - kSubjectX - 24, kSmallestSubject = 0.6f;
const Color4 kStripe{255, 246, 224, 230};
constexpr float kAverageX = 604, kAverageBelowTop = 729;
constexpr float kDateX = 537, kDateBelowTop = 913, kDateSize = 18;
// The share button hangs kShareGap under the certificate's frame; the two stand together in
// the middle of the screen's height.
constexpr float kShareGap = 12, kShareScale = 0.7f;
// "Cetak" beside the share button, to its right; the two stand centred together.
constexpr float kCetakRightOfShare = 215, kCetakScale = 0.75f;

const char* const kTitle = "Try Out Ujian Madrasah";
// The subjects, their scores and the date start at their x.
constexpr Vec2 kFromLeft{0, 0.5f};

}  // namespace

// Shared by every instance and kept after the screen closes, so the overload of createScene
// without an argument shows the input that was set last.
std::string Sertifikat::xml;

std::shared_ptr<Scene> Sertifikat::createScene(const std::string& input) {
    // Has to be set before the scene is made, because init already reads it through fillScores.
    xml = input;
    return createScene();
}

std::shared_ptr<Scene> Sertifikat::createScene() {
    return screen::createScene<Sertifikat>();
}

namespace {
// The lambda picks the overload without an argument; the bare name would stand for both.
const screen::Registration kScreen{"Sertifikat", [] { return Sertifikat::createScene(); }};
}

// The name depends on the title alone, so a later certificate with the same title replaces the
// earlier picture. printFile builds the same path with another ending.
std::string Sertifikat::pictureFile() {
    return FileUtils::instance().getWritablePath() + "sertifikat/SertifikatMadrasah_" +
           MyHelper::title_piagam_ujian + ".png";
}

std::string Sertifikat::shareText() {
    return "Sertifikat " + MyHelper::title_piagam_ujian +
           " milikku. Download aplikasi Nurvelo disini: " + NURVELO_STORE_URL;
}

bool Sertifikat::init() {
    start("Sertifikat", "Sertifikat", [this] { closeClick(); });
    const Size visible = Director::instance().getVisibleSize();
    auto dim = ColorLayer::create(screen::kBlack, visible.width, visible.height);
    dim->setOpacity(0);
    // Ends at 100 of 255, so the background stays visible behind the certificate.
    dim->runAction(FadeTo::create(kFadeSeconds, static_cast<uint8_t>(kDimOpacity)));
    dim_ = dim.get();
    addChild(dim, screen::layer::kContent);
    buildCertificate();
    screen::playBackgroundMusic();
    return true;
}

// Builds the certificate as one node that carries its texts and its buttons as children, so moving
// or fading that node takes them all along. The buttons lie below its lower edge, at negative y.
void Sertifikat::buildCertificate() {
    const Size visible = Director::instance().getVisibleSize();
    auto sprite = Sprite::create("ujian/sertifikat.png");
    std::shared_ptr<Node> node = sprite;
    if (!sprite) node = Node::create();  // the texts and buttons still show, on the backdrop
    if (!sprite) node->setContentSize({visible.width, visible.height});
    node->setAnchorPoint({0.5f, 1});
    // The texts and buttons have to follow the node's opacity, since both the fade-in here and the
    // fade-out in closeClick run on this node alone.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    node->runAction(FadeIn::create(kFadeSeconds));
    // renderForPrint and closeClick find the node by this name. certificate_ cannot replace it,
    // because it is null when the picture is missing and the plain node stands in.
    node->setName("sertifikat");
    const Size size = node->getContentSize();
    // Turns a distance from the top into the node's upward y: on a certificate 1000 high, 367
    // below the top is y 633.
    auto at = [&](float x, float belowTop) { return Vec2{x, size.height - belowTop}; };

    auto title = screen::label(kTitle, 48);
    title->setPosition(at(kCentreX, kTitleBelowTop));
    node->addChild(title, 1);
    // A name too long for its line is drawn smaller, whatever its letters, but never too small
    // to read: past that it ends in "…" at the line's end.
    auto name = screen::label(StoredKeys::username(), 48);
    name->setName("sertifikat-nama");
    name->setFitWidth(kNameWidth, kSmallestName);
    name->setPosition(at(kCentreX, kNameBelowTop));
    node->addChild(name, 1);
    fillScores(*node);

    auto close = MenuItemImage::create("ujian/b_exit.png", "ujian/b_exit2.png",
                                       [this](Node*) { closeClick(); });
    auto share = MenuItemImage::create("ujian/b_share.png", "ujian/b_share2.png",
                                       [this](Node*) { ShareClick(); });
    std::vector<MenuItemImagePtr> items;
    if (close) {
        close->setScale(kCloseScale);
        close->setPosition(at(kCloseX, kCloseBelowTop));
        close->setName("sertifikat-tutup");
        items.push_back(close);
    }
    auto cetak = MenuItemImage::create("mainmenu/btn.png", "mainmenu/btn2.png", [this](Node*) { cetakClick(); });
    const float shareHeight = share ? share->getContentSize().height * kShareScale : 0;
    const float block = size.height + kShareGap + shareHeight;
    // Places the top edge so that certificate, gap and share button are centred as one block. On a
    // screen 1280 high, a certificate of 1000 with a share button 70 high makes a block of 1082;
    // its top is at 1181, leaving 99 above and below. A block taller than the screen is held at
    // the top edge and runs off the bottom instead.
    node->setPosition(visible.width / 2, std::min(visible.height, (visible.height + block) / 2));
    // The two buttons together, from the share button's left edge to the print button's right
    // one, centred on the screen's middle (in the certificate's coordinates).
    const float shareWidth = share ? share->getContentSize().width * kShareScale : 0;
    const float cetakWidth = cetak ? cetak->getContentSize().width * kCetakScale : 0;
    // The screen's middle measured from the node's left edge, so the node's position must already
    // be set.
    const float middle = visible.width / 2 - (node->getPositionX() - size.width / 2);
    // With scaled widths of 100 and 200, the pair reaches from shareX - 50 to shareX + 315. Its
    // middle lies 132.5 right of shareX, so the share button goes that far left of the centre.
    const float shareX = middle - (kCetakRightOfShare + cetakWidth / 2 - shareWidth / 2) / 2;
    if (share) {
        share->setScale(kShareScale);
        share->setPosition(shareX, -kShareGap - shareHeight / 2);
        share->setName("sertifikat-bagikan");
        share_ = share.get();
        items.push_back(share);
    }
    if (cetak) {
        auto caption = screen::label("Cetak", 44, {255, 255, 255, 255});
        caption->enableOutline(Color4(172, 113, 78, 255), 5);
        // Centred in the button's unscaled size; as a child, the caption shrinks with the button.
        caption->setPosition(cetak->getContentSize().width / 2, cetak->getContentSize().height / 2);
        cetak->addChild(caption, 1);
        cetak->setScale(kCetakScale);
        cetak->setPosition(shareX + kCetakRightOfShare, -kShareGap - shareHeight / 2);
        cetak->setName("sertifikat-cetak");
        items.push_back(cetak);
    }
    auto menu = Menu::create(items);
    // At the node's origin, so the positions given to the items above hold as certificate
    // coordinates.
    menu->setPosition(0, 0);
    menu_ = menu.get();
    node->addChild(menu, 2);
    certificate_ = sprite.get();
    addChild(node, screen::layer::kContent + 1);
}

// Writes the table, the average and the date. When the input does not parse it returns early, and
// the certificate keeps just its title and name.
void Sertifikat::fillScores(Node& certificate) {
    const float h = certificate.getContentSize().height;
    log("%s", xml.c_str());
    const auto entry = tryout::parseCertificateInput(xml);
    if (!entry) {
        log("error");
        return;
    }
    log("success");
    log("tanggal: %s", entry->tanggal.c_str());
    const std::vector<Subject> subjects = QuestionBank::subjects();
    const size_t lines = entry->scores.size();
    // The body is 893 - 605 = 288 high. Eight lines or fewer keep the full step of 36; twelve get
    // 288 / 12 = 24, and their letters shrink in proportion from 24 to 16. No lines at all would
    // divide by zero, hence the separate case.
    const float step = lines == 0 ? kLineStep
                                  : std::min(kLineStep, (kTableBottom - kTableTop) /
                                                            static_cast<float>(lines));
    const float size = kLineSize * step / kLineStep;
    for (size_t p = 0; p < lines; ++p) {
        const tryout::SubjectScore& s = entry->scores[p];
        std::string nama;
        // The subject may be absent or beyond the bank. A negative number becomes a huge one in
        // the cast and fails the same test.
        if (s.subject && static_cast<size_t>(*s.subject) < subjects.size()) {
            nama = subjects[static_cast<size_t>(*s.subject)].nama_mapel;
        } else {
            log("Sertifikat: \"%s\" names no subject of the question bank; its score is shown "
                "unnamed",
                s.name.c_str());
        }
        log("%s : %i", nama.c_str(), s.score);
        const float top = h - kTableTop - step * static_cast<float>(p);
        const float y = top - step / 2;
        if (p % 2 == 1) {  // every other line on a stripe, so a line is easy to follow
            auto stripe = ColorLayer::create(kStripe, kTableRight - kTableLeft, step);
            stripe->setPosition(kTableLeft, top - step);
            certificate.addChild(stripe, 0);
        }
        auto name = screen::label(nama, size, screen::kBlack, kFromLeft);
        name->setFitWidth(kSubjectWidth, kSmallestSubject);
        name->setPosition(kSubjectX, y);
        name->setName("sertifikat-mapel-" + MyHelper::ToString(static_cast<int>(p)));
        certificate.addChild(name, 1);
        auto score = screen::label(MyHelper::ToString(s.score), size, screen::kBlack, kFromLeft);
        score->setPosition(kScoreX, y);
        score->setName("sertifikat-nilai-" + MyHelper::ToString(static_cast<int>(p)));
        certificate.addChild(score, 1);
    }
    log("total nilai: %d", entry->total());
    // Goes to the log alone; the figure on the certificate comes from entry->average(). The empty
    // case avoids 0 / 0.
    const double mean = entry->scores.empty() ? 0.0
                                              : static_cast<double>(entry->total()) /
                                                    static_cast<double>(entry->scores.size());
    log("rata2: %f", mean);
    auto average = screen::label(MyHelper::ToString(entry->average()), 48);
    average->setPosition(kAverageX, h - kAverageBelowTop);
    average->setName("sertifikat-rata");
    certificate.addChild(average, 1);
    auto date = screen::label(MyHelper::ToTanggal(entry->tanggal), kDateSize, screen::kBlack, kFromLeft);
    date->setPosition(kDateX, h - kDateBelowTop);
    certificate.addChild(date, 1);
}

void Sertifikat::ShareClick() {
    if (exit_.hasBegun()) return;
    screen::playTouchSound();
    log("Share Sertifikat");
    capture();
}

// Runs from start to finish in one call: it changes the backdrop, the share button and the
// pattern, renders, and hands the result to afterCaptured, which undoes the changes. Anything
// further hidden or recoloured here needs its counterpart in restoreAfterCapture.
void Sertifikat::capture() {
    if (capturing_) return;  // one capture at a time; the first one shares
    capturing_ = true;
    if (ColorLayer* backdrop = background_.backdrop()) backdrop->setColor(screen::kBlack.rgb());
    if (share_) share_->setVisible(false);
    if (Sprite* pattern = background_.sprite()) pattern->setVisible(false);
    Audio::instance().playEffect("sound/camera.mp3");
    const std::string folder = FileUtils::instance().getWritablePath() + "sertifikat/";
    if (FileUtils::instance().isDirectoryExist(folder)) {
        log("directory exist");
    } else {
        // A folder that cannot be created is just logged; the outcome that counts is what
        // renderForPrint returns.
        log("success create directory: %s",
            FileUtils::instance().createDirectory(folder) ? "YES" : "NO");
    }
    afterCaptured(renderForPrint(pictureFile()), pictureFile());
}

// Draws the certificate into a target of 768 * 3 by 1280 * 3 = 2304 by 3840 pixels. The early
// return comes before anything on screen is changed, so there is nothing to undo on that path.
bool Sertifikat::renderForPrint(const std::string& file) {
    Node* certificate = getChildByName("sertifikat");
    auto target = RenderTarget::create(kPrintWidth, kPrintHeight);
    if (!certificate || !target) return false;
    target->setDesignScale(kPrintScale);
    target->clear(screen::kBlack);
    // The design's own page: the certificate hangs from its top edge, centred, without the
    // buttons, and fully shown even while it still fades in. Its picture comes from the
    // sharpest set for as long as it is drawn.
    auto& pictures = TextureCache::instance();
    // Remembered so that the picture set in use can be put back after drawing. The texture is set
    // again after each change of scale, so the sprite takes its picture under the scale then in
    // force.
    const int set = pictures.pictureSet();
    pictures.setFrameScale(kPrintScale);
    if (certificate_) certificate_->setTexture("ujian/sertifikat.png");
    const Vec2 shownAt = certificate->getPosition();
    const uint8_t opacity = certificate->getOpacity();
    Node* items = menu_;
    if (items) items->setVisible(false);
    // In design units this is 2304 / 6 = 384 and 3840 / 3 = 1280, the middle of the page's top
    // edge, which is where the node's top-middle anchor belongs.
    certificate->setPosition(kPrintWidth / (2.0f * kPrintScale), kPrintHeight / static_cast<float>(kPrintScale));
    certificate->setOpacity(255);
    target->stamp(*certificate);
    // Everything borrowed is restored before the file is written, so a failed save leaves the
    // screen as it was.
    certificate->setPosition(shownAt);
    certificate->setOpacity(opacity);
    if (items) items->setVisible(true);
    pictures.setFrameScale(static_cast<float>(set));
    if (certificate_) certificate_->setTexture("ujian/sertifikat.png");
    return target->saveToFile(file);
}

std::string Sertifikat::printFile() {
    return FileUtils::instance().getWritablePath() + "sertifikat/SertifikatMadrasah_" +
           MyHelper::title_piagam_ujian + ".pdf";
}

// Prints in two steps: the picture is rendered to the same file a share uses, then the PDF places
// that file on its page. The picture therefore stays in the folder beside the PDF.
void Sertifikat::cetakClick() {
    if (exit_.hasBegun() || capturing_) return;
    screen::playTouchSound();
    FileUtils::instance().createDirectory(FileUtils::instance().getWritablePath() + "sertifikat/");
    bool made = renderForPrint(pictureFile());
    if (made) {
        // The page's printable area, with the certificate as large as fits it, centred.
        PdfDocument pdf(printFile());
        constexpr float kMargin = 28;
        const Size page = PdfDocument::kA4;
        // The smaller ratio wins so that both sides fit. For a page of 595 by 842 these are 539 /
        // 2304 = 0.234 and 786 / 3840 = 0.205; the second gives a certificate of about 472 by 786,
        // with 28 free above and below and about 62 at each side.
        const float scale = std::min((page.width - 2 * kMargin) / kPrintWidth, (page.height - 2 * kMargin) / kPrintHeight);
        const Size shown{kPrintWidth * scale, kPrintHeight * scale};
        // finish runs only if the picture was placed; a failure in either step leads to the same
        // message as a failed render.
        made = pdf.picture(pictureFile(), {(page.width - shown.width) / 2, (page.height - shown.height) / 2,
                                           shown.width, shown.height}) &&
               pdf.finish();
    }
    if (!made) {
        logWarning("Sertifikat: %s could not be made", printFile().c_str());
        Toast::show("Sertifikat tidak dapat disimpan.", 4.0f);
        return;
    }
    log("Sertifikat: ready to print in %s", printFile().c_str());
    const std::string folder = std::filesystem::path(printFile()).parent_path().string();
    Toast::show("Sertifikat siap dicetak di folder " + AdmobHelper::folderForPeople(folder), 4.0f);
}

void Sertifikat::afterCaptured(bool succeed, const std::string& outputFile) {
    log("After Capture");
    if (succeed) {
        AdmobHelper::ShareImage(outputFile, shareText());
    } else {
        sharing::captureFailed();
    }
    // Runs after success and failure alike; otherwise capturing_ would stay set and block further
    // sharing and printing.
    restoreAfterCapture();
}

void Sertifikat::restoreAfterCapture() {
    capturing_ = false;
    // Sets a fixed colour rather than a remembered one, so it has to match the backdrop's normal
    // colour.
    if (ColorLayer* backdrop = background_.backdrop()) backdrop->setColor(screen::kBackdropGreen);
    if (share_) share_->setVisible(true);
    if (Sprite* pattern = background_.sprite()) pattern->setVisible(true);
}

void Sertifikat::closeClick() {
    // True when the certificate was opened from the history. It is read before leaving and
    // captured by value, so the choice of the next screen does not depend on prevScene later on.
    const bool fromTryout = MyHelper::prevScene == screen::marker::kRiwayat;
    auto next = [fromTryout]() -> std::shared_ptr<Scene> {
        if (fromTryout) return Riwayat::createScene();
        return PilihMapel::createScene();
    };
    if (!exit_.leave(*this, kFadeSeconds,
                     fromTryout ? screen::marker::kSertifikat : MyHelper::prevScene, next))
        return;
    if (Node* node = getChildByName("sertifikat")) node->runAction(FadeOut::create(kFadeSeconds));
}

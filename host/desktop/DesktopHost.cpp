/*
 * Answers the game's host calls on a desktop from a table of handlers. The constructor fills
 * methods_ with one handler per method name and signature; call records the request, finds the
 * handler under the same key and returns its result, or nullopt when there is none. Handlers read
 * their arguments through text and number, and those for sharing and for the documents folder go
 * back into the object. The choice between the user's folders and the data folder is made each
 * time a folder is asked for.
 */
#include "host/desktop/DesktopHost.h"

#include <SDL.h>
#include <sys/statvfs.h>

#include <ctime>
#include <filesystem>

#include "app/PictureShare.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/ui/Toast.h"
#include "host/desktop/PicturesFolder.h"

namespace {

// A missing argument, or one of another type, reads as "" here and as 0 in number, so the handlers
// need no index or type checks of their own.
std::string text(const std::vector<HostArg>& args, size_t i) {
    if (i < args.size()) {
        if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    }
    return {};
}

int number(const std::vector<HostArg>& args, size_t i) {
    if (i < args.size()) {
        if (const auto* n = std::get_if<int>(&args[i])) return *n;
    }
    return 0;
}

HostResult openLink(const char* what, const char* url) {
    engine::log("host: %s -> %s", what, url);
    engine::OpenUrl::open(url);
    return {};
}

HostResult logOnly(const std::string& what) {
    engine::log("host: %s", what.c_str());
    return {};
}

// A folder in words a parent reads, below the user's home; the log keeps the whole path.
std::string wordedFolder(const std::filesystem::path& folder) {
    return pictures::folderForPeople(folder, pictures::processEnvironment("HOME").value_or(""));
}

// Where a shared picture went.
std::string savedNotice(const std::filesystem::path& folder) { return "Gambar disimpan di folder " + wordedFolder(folder); }

}  // namespace

// Signatures are in JNI form, the arguments in brackets and then the result. They are part of the
// key, so they must match the caller's text exactly. ShareImage and getDocumentsFolder capture
// this, which ties the table to this object: the handlers must not outlive it, and a copied table
// would still call the original.
DesktopHost::DesktopHost(Pictures where) : where_(where) {
    const std::string s = "(Ljava/lang/String;)V";
    add("trackLayar", s, [](const auto& a) { return logOnly("screen " + text(a, 0)); });
    add("ShareImage", "(Ljava/lang/String;Ljava/lang/String;)V",
        [this](const auto& a) { return share(text(a, 0), text(a, 1)); });
    add("ShowToast", s, [](const auto& a) {
        engine::Toast::show(text(a, 0));
        return HostResult{};
    });
    add("ShowRateReview", "()V", [](const auto&) { return openLink("rate", NURVELO_RATE_URL); });
    add("openPublisherPage", "()V", [](const auto&) { return openLink("publisher", NURVELO_PUBLISHER_URL); });
    // The two literals are joined at compile time, so the address macro has to expand to a string
    // literal.
    add("showMail", "()V", [](const auto&) { return openLink("mail", "mailto:" NURVELO_MAIL_ADDRESS); });
    add("OpenIntentURL", s, [](const auto& a) {
        engine::OpenUrl::open(text(a, 0));
        return HostResult{};
    });
    add("OpenInstagram", s, [](const auto& a) {
        engine::OpenUrl::open(std::string(NURVELO_INSTAGRAM_URL) + text(a, 0));
        return HostResult{};
    });
    add("OpenYoutubeChannel", "()V", [](const auto&) { return openLink("channel", NURVELO_CHANNEL_URL); });
    add("ChangeOrientation", "(I)V", [](const auto& a) {
        // 0 landscape, 1 portrait: the window turns when its shape does not match.
        auto& director = engine::Director::instance();
        // With a frame of 768x1280 and argument 0, width > height is false while landscape is
        // true, so the sides are swapped to 1280x768. With argument 1 both are false and nothing
        // changes. A missing argument reads as 0 and so asks for landscape.
        const engine::Size frame = director.getFrameSize();
        const bool landscape = number(a, 0) == 0;
        if ((frame.width > frame.height) != landscape) {
            director.setFrameSize(static_cast<int>(frame.height), static_cast<int>(frame.width));
        }
        return HostResult{};
    });
    // The handlers capture ad by value. It points at a string literal, so it stays valid after the
    // loop has ended.
    for (const char* ad : {"showAdInterstitial", "showBannerAd", "hideBannerAd", "showChartboostAds"}) {
        add(ad, "()V", [ad](const auto&) { return logOnly(std::string("ad ") + ad); });
    }
    for (const char* ad : {"showRewardVideoAds", "showAdInterstitialDownload"}) {
        add(ad, s, [ad](const auto& a) { return logOnly(std::string("ad ") + ad + " " + text(a, 0)); });
    }
    add("LogFirebaseEvent", s, [](const auto& a) { return logOnly("event " + text(a, 0)); });
    add("LogFirebaseEventWithParameter", "(Ljava/lang/String;Ljava/lang/String;)V",
        [](const auto& a) { return logOnly("event " + text(a, 0) + " " + text(a, 1)); });
    // A fixed answer: no connection is tested.
    add("isOnline", "()Z", [](const auto&) { return HostResult{true}; });
    add("getFreeSpace", "()J", [](const auto&) {
        struct statvfs info {};
        const std::string path = engine::FileUtils::instance().getWritablePath();
        if (statvfs(path.c_str(), &info) != 0) return HostResult{int64_t{0}};
        // f_bavail counts the blocks an ordinary user may still fill, in units of f_frsize: 1000
        // blocks of 4096 bytes give 4096000. Both are widened first so that the product is
        // computed in 64 bits. A failed query is reported as 0 bytes free.
        return HostResult{static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize)};
    });
    add("isGotPermissionReadAndWriteStorage", "()Z", [](const auto&) { return HostResult{true}; });
    add("getVersionCode", "()I", [](const auto&) { return HostResult{NURVELO_VERSION_CODE}; });
    add("getVersionName", "()Ljava/lang/String;", [](const auto&) { return HostResult{std::string(NURVELO_VERSION_NAME)}; });
    add("getDocumentsFolder", "()Ljava/lang/String;", [this](const auto&) { return HostResult{documentsFolder()}; });
    add("getFolderForPeople", "(Ljava/lang/String;)Ljava/lang/String;",
        [](const auto& a) { return HostResult{wordedFolder(text(a, 0))}; });
}

void DesktopHost::add(const std::string& method, const std::string& signature, Handler handler) {
    // The space keeps name and signature apart in the key. Adding the same pair again replaces the
    // earlier handler.
    methods_[method + " " + signature] = std::move(handler);
}

std::optional<HostResult> DesktopHost::call(const HostCall& c) {
    // Recorded before the lookup, so a call without a handler shows up in calls() too. The list is
    // not trimmed here and grows with each call.
    calls_.push_back(c);
    auto it = methods_.find(c.method + " " + c.signature);
    if (it == methods_.end()) return std::nullopt;
    return it->second(c.args);
}

std::string DesktopHost::picturesFolder() const {
    // The data folder's path ends in a slash and the user folder's does not, here and in
    // documentsFolder, so add a file name through std::filesystem::path rather than by joining
    // text.
    if (where_ == Pictures::DataFolder || engine::Director::instance().isHeadless())
        return engine::FileUtils::instance().getWritablePath() + "pictures/";
    return (pictures::userFolder() / "Nurvelo").string();
}

std::string DesktopHost::documentsFolder() const {
    if (where_ == Pictures::DataFolder || engine::Director::instance().isHeadless())
        return engine::FileUtils::instance().getWritablePath() + "documents/";
    return (pictures::documentsFolder() / "Nurvelo").string();
}

HostResult DesktopHost::share(const std::string& path, const std::string& message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = pictures::copyName(std::filesystem::path(path).filename().string(), local);
    std::error_code ec;
    const auto target = pictures::copyWithoutReplacing(path, picturesFolder(), name, ec);
    // On failure the clipboard is left alone and the caller gets the same empty result as after a
    // success; only the log and the toast tell the two apart.
    if (!target) {
        engine::logWarning("host: sharing %s failed: %s", path.c_str(), ec.message().c_str());
        engine::Toast::show(sharing::kNotSaved);
        return {};
    }
    if (!engine::Director::instance().isHeadless()) SDL_SetClipboardText(message.c_str());
    engine::log("host: shared %s to %s", path.c_str(), target->c_str());
    // The copy has been made by now in either case. The callback gets its path, while the toast
    // shows only the file name, which can differ from the source's by a time or a number.
    if (offerDownload_) {
        offerDownload_(target->string());
        engine::Toast::show("Gambar diunduh: " + target->filename().string());
        return {};
    }
    engine::Toast::show(savedNotice(target->parent_path()));
    return {};
}

/*
 * Passes the game's requests to the host as a method name, a JNI signature and a list of
 * arguments. They all take one path: call() looks up the installed bridge and hands it the
 * request, and resultOr() turns the answer into a plain value for the methods that return one.
 * Nothing is kept between requests, so a query asks the host afresh each time. The void methods
 * drop the answer, so their caller cannot tell whether the host had the method.
 */
#include "app/AdmobHelper.h"

#include <optional>

#include "app/HostBridge.h"
#include "engine/base/Log.h"

namespace {

// The bridge is looked up at each call, so one installed later serves the next request. Arguments
// must follow the signature in order and type, a string for Ljava/lang/String; and an int for I;
// nothing here checks that.
std::optional<HostResult> call(const char* method, const char* signature, std::vector<HostArg> args = {}) {
    HostBridge* bridge = HostBridge::current();
    if (!bridge) return std::nullopt;
    return bridge->call({method, signature, std::move(args)});
}

template <class T>
T resultOr(const std::optional<HostResult>& result, T fallback) {
    if (!result) return fallback;
    // Only the exact alternative counts, with no conversion: an int answer to a bool query gives
    // the fallback, just as no answer does.
    if (const T* value = std::get_if<T>(&*result)) return *value;
    return fallback;
}

}  // namespace

void AdmobHelper::setScreenName(const std::string& name) {
    call("trackLayar", "(Ljava/lang/String;)V", {name});
    engine::log("Set Screen Name = %s", name.c_str());
}

void AdmobHelper::ShareImage(const std::string& path, const std::string& message) {
    call("ShareImage", "(Ljava/lang/String;Ljava/lang/String;)V", {path, message});
}
void AdmobHelper::ShowAdInterstitial() { call("showAdInterstitial", "()V"); }
void AdmobHelper::showRateReview() { call("ShowRateReview", "()V"); }
void AdmobHelper::openPublisherPage() { call("openPublisherPage", "()V"); }
void AdmobHelper::ShowMail() { call("showMail", "()V"); }
void AdmobHelper::ShowToast(const std::string& message) { call("ShowToast", "(Ljava/lang/String;)V", {message}); }
void AdmobHelper::ChangeOrientation(int orientation) { call("ChangeOrientation", "(I)V", {orientation}); }
void AdmobHelper::showBannerAd() { call("showBannerAd", "()V"); }
void AdmobHelper::hideBannerAd() { call("hideBannerAd", "()V"); }
void AdmobHelper::ShowVideoAds(const std::string& tag) { call("showRewardVideoAds", "(Ljava/lang/String;)V", {tag}); }
void AdmobHelper::ShowAdInterstitialDownload(const std::string& tag) {
    call("showAdInterstitialDownload", "(Ljava/lang/String;)V", {tag});
}
void AdmobHelper::showChartboostAds() { call("showChartboostAds", "()V"); }
bool AdmobHelper::IsShowVideoOnGameOver() { return resultOr(call("IsShowVideoOnGameOver", "()Z"), false); }
bool AdmobHelper::IsShowMoreInterstitial() { return resultOr(call("IsShowMoreInterstitialAd", "()Z"), false); }
void AdmobHelper::openIntentURL(const std::string& url) { call("OpenIntentURL", "(Ljava/lang/String;)V", {url}); }
void AdmobHelper::openInstagram(const std::string& account) {
    call("OpenInstagram", "(Ljava/lang/String;)V", {account});
}
void AdmobHelper::openYoutube() { call("OpenYoutubeChannel", "()V"); }
void AdmobHelper::LogFirebaseEvent(const std::string& event) {
    call("LogFirebaseEvent", "(Ljava/lang/String;)V", {event});
}
void AdmobHelper::LogFirebaseEventWithParameter(const std::string& event, const std::string& parameter) {
    call("LogFirebaseEventWithParameter", "(Ljava/lang/String;Ljava/lang/String;)V", {event, parameter});
}
bool AdmobHelper::isOnline() { return resultOr(call("isOnline", "()Z"), false); }
// The type is spelled out because a bare 0 would make T an int, and the int64_t answer of a "()J"
// method would then never match.
int64_t AdmobHelper::getFreeSpace() { return resultOr<int64_t>(call("getFreeSpace", "()J"), 0); }
void AdmobHelper::PanggilPermisiReadWriteStorage() { call("PanggilPermisiReadAndWriteStorage", "()V"); }
bool AdmobHelper::isAndroidMHigher() { return resultOr(call("isAndroidMHigher", "()Z"), false); }
bool AdmobHelper::isGotPermissionReadWriteStorage() {
    return resultOr(call("isGotPermissionReadAndWriteStorage", "()Z"), false);
}
int AdmobHelper::getVersionCode() { return resultOr(call("getVersionCode", "()I"), 0); }
std::string AdmobHelper::getVersionName() {
    // Named as std::string for the same reason: the literal alone would deduce a character
    // pointer, which HostResult cannot hold.
    return resultOr<std::string>(call("getVersionName", "()Ljava/lang/String;"), "");
}
std::string AdmobHelper::getDocumentsFolder() {
    return resultOr<std::string>(call("getDocumentsFolder", "()Ljava/lang/String;"), "");
}
std::string AdmobHelper::folderForPeople(const std::string& folder) {
    // The fallback is the argument itself, so a notice can still name the folder without the
    // host's wording.
    return resultOr<std::string>(call("getFolderForPeople", "(Ljava/lang/String;)Ljava/lang/String;", {folder}), folder);
}

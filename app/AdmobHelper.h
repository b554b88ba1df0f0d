#pragma once
// The game's one gateway to the host activity: each operation calls one static method of the
// host class; a host without the method makes it a no-op with the type's default result.
#include <cstdint>
#include <string>

class AdmobHelper {
public:
    AdmobHelper() = delete;

    static void setScreenName(const std::string& name);
    static void ShareImage(const std::string& path, const std::string& message);
    static void ShowAdInterstitial();
    static void showRateReview();
    static void openPublisherPage();
    static void ShowMail();
    static void ShowToast(const std::string& message);
    static void ChangeOrientation(int orientation);  // 0 landscape, 1 portrait
    static void showBannerAd();
    static void hideBannerAd();
    static void ShowVideoAds(const std::string& tag);
    static void ShowAdInterstitialDownload(const std::string& tag);
    static void showChartboostAds();
    static bool IsShowVideoOnGameOver();
    static bool IsShowMoreInterstitial();
    static void openIntentURL(const std::string& url);
    static void openInstagram(const std::string& account);
    static void openYoutube();
    static void LogFirebaseEvent(const std::string& event);
    static void LogFirebaseEventWithParameter(const std::string& event, const std::string& parameter);
    static bool isOnline();
    static int64_t getFreeSpace();
    static void PanggilPermisiReadWriteStorage();
    static bool isAndroidMHigher();
    static bool isGotPermissionReadWriteStorage();
    static int getVersionCode();
    static std::string getVersionName();
    // Where the device keeps the player's documents (exported reports); "" when the host names
    // none, and the game keeps them in its own data folder.
    static std::string getDocumentsFolder();
    // How a notice names `folder` to a parent, in the host's words ("Dokumen/Nurvelo" for a
    // folder below the user's home); the folder as it is when the host has no words for it.
    static std::string folderForPeople(const std::string& folder);
};

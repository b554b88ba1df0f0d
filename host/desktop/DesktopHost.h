#pragma once
// The host activity of the desktop player: the same method names and signatures as the phone's
// host, done the desktop way. Sharing copies the picture into the user's pictures folder, next
// to the earlier ones and never over them, and puts the message on the clipboard; toasts show
// on screen; rating, the maker's pages and mail open links; the orientation change turns the
// window; ads and analytics only log. Every call received is recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/HostBridge.h"

class DesktopHost : public HostBridge {
public:
    // Where shared pictures go. A headless run puts them in the data folder whatever it is
    // told, so tests and checks never write among the player's own pictures.
    enum class Pictures { UserFolder, DataFolder };

    explicit DesktopHost(Pictures where = Pictures::UserFolder);
    std::optional<HostResult> call(const HostCall& call) override;
    const std::vector<HostCall>& calls() const { return calls_; }

    // The desktop's pictures folder + "/Nurvelo", or the data folder's "pictures/".
    std::string picturesFolder() const;
    // The desktop's documents folder + "/Nurvelo", or the data folder's "documents/", alike.
    std::string documentsFolder() const;

    // Where the player cannot reach the pictures folder (a page), each shared picture's copy
    // is offered to `offer` instead (a download), and the toast says so.
    void setDownloads(std::function<void(const std::string& copy)> offer) { offerDownload_ = std::move(offer); }

private:
    using Handler = std::function<HostResult(const std::vector<HostArg>&)>;
    void add(const std::string& method, const std::string& signature, Handler handler);
    HostResult share(const std::string& path, const std::string& message);

    Pictures where_;
    std::map<std::string, Handler> methods_;  // "name signature" -> handler
    std::vector<HostCall> calls_;
    std::function<void(const std::string&)> offerDownload_;
};

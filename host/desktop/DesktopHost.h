#pragma once
// The host activity of the desktop player: the same method names and signatures as the phone's
// host, done the desktop way. Sharing saves the picture into the user's pictures folder and
// puts the message on the clipboard; toasts show on screen; rating, the maker's pages and mail
// open links; the orientation change turns the window; ads and analytics only log. Every call
// received is recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/HostBridge.h"

class DesktopHost : public HostBridge {
public:
    DesktopHost();
    std::optional<HostResult> call(const HostCall& call) override;
    const std::vector<HostCall>& calls() const { return calls_; }

    // Where shared pictures go: the desktop's pictures folder + "/Nurvelo".
    static std::string picturesFolder();

private:
    using Handler = std::function<HostResult(const std::vector<HostArg>&)>;
    void add(const std::string& method, const std::string& signature, Handler handler);
    HostResult share(const std::string& path, const std::string& message);

    std::map<std::string, Handler> methods_;  // "name signature" -> handler
    std::vector<HostCall> calls_;
};

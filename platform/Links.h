#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Opens links (web pages, mail links) the way the platform does; the desktop backend hands them to
// the system, never to a shell. The default opener only records and logs them.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& url) = 0;

    static LinkOpener& Current();
    // nullptr goes back to a fresh recording opener.
    static void SetCurrent(std::shared_ptr<LinkOpener> opener);
};

// What every real opener shares: only web and mail links leave the game, so content cannot start
// programs through a link; anything else is refused and logged.
class SystemLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) final;
    static bool Allowed(const std::string& url);

protected:
    // Hands an allowed link to the system; false with a reason when it could not.
    virtual bool Hand(const std::string& url, std::string& why) = 0;
};

class RecordingLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override;
    std::vector<std::string> opened;
};

// The app as the platform knows it: its application identifier and its store page.
struct AppIdentity {
    std::string applicationId = "games.tavrinel.app";
    // "{0}" stands for the application identifier.
    std::string storePageFormat = "https://tavrinel.example/store/{0}";

    std::string StorePage() const;

    static AppIdentity& Current();
};

}  // namespace platform

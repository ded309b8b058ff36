#pragma once
// The application services of the desktop game: a URL opens in the player's browser through
// xdg-open, started as a process of its own with the URL as its one argument (no shell, so
// nothing in a URL is ever run). Full-screen and orientation requests are only traced: on the
// desktop the player's own choice (F11) stands.
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/app_services.h"

namespace bw::desktop {

class DesktopAppServices : public AppServices {
  public:
    using AppServices::AppServices;
    ~DesktopAppServices() override;

    // Reaps openers that have finished; one log line for each that could not open its URL.
    // Called once a frame.
    void poll();
    // Waits for the openers still running (tests, and the end of the game).
    void waitAll();
    size_t running() const { return children_.size(); }

    // The program that opens URLs; a test points it elsewhere.
    void setOpener(std::string program) { opener_ = std::move(program); }

  protected:
    void launchUrl(const std::string& url) override;

  private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void reaped(const Child& child, int status);

    std::string opener_ = "xdg-open";
    std::vector<Child> children_;
};

}  // namespace bw::desktop

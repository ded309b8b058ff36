#pragma once
// Quit, open a URL, screen orientation and full-screen mode. The base records and traces the
// requests; the desktop game overrides how a URL is opened.
#include <string>

namespace bw {

class Trace;
class Log;

class AppServices {
  public:
    AppServices(Trace& trace, Log& log) : trace_(trace), log_(log) {}
    virtual ~AppServices() = default;

    void quit();
    bool quitRequested() const { return quit_; }
    void openUrl(const std::string& url);
    void setOrientation(const std::string& orientation);
    void setFullScreen(bool on);
    const std::string& orientation() const { return orientation_; }
    bool fullScreenRequested() const { return fullScreen_; }

  protected:
    // Hands the URL to the system; the headless runner only traces it.
    virtual void launchUrl(const std::string& /*url*/) {}
    Log& log() { return log_; }

  private:
    Trace& trace_;
    Log& log_;
    bool quit_ = false;
    std::string orientation_;
    bool fullScreen_ = false;
    bool fullScreenSet_ = false;
};

}  // namespace bw

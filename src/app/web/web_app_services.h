#pragma once
// The application services in the page: a store link opens in a new tab through the page, with
// no access back to the game's page; orientation and full-screen requests are only traced, as on
// the desktop (the page's own full-screen button is the player's choice).
#include <string>

#include "platform/app_services.h"

namespace bw::web {

class PageHooks;

class WebAppServices : public AppServices {
  public:
    WebAppServices(Trace& trace, Log& log, PageHooks& hooks)
        : AppServices(trace, log), hooks_(hooks) {}

  protected:
    void launchUrl(const std::string& url) override;

  private:
    PageHooks& hooks_;
};

}  // namespace bw::web

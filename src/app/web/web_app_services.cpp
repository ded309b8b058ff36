/*
 * Passes a link to be opened on to the page's hooks.
 */
#include "web/web_app_services.h"

#include "web/web_game.h"

namespace bw::web {

void WebAppServices::launchUrl(const std::string& url) {
    hooks_.openUrl(url);
}

}  // namespace bw::web

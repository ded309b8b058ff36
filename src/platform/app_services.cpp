/*
 * Keeps the latest app-level requests and traces them, dropping repeats of quit, orientation and
 * full-screen mode. URLs are traced each time, then passed to an overridable hook.
 */
#include "platform/app_services.h"

#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace bw {

void AppServices::quit() {
    if (quit_) return;
    quit_ = true;
    trace_.event("quit");
}

void AppServices::openUrl(const std::string& url) {
    trace_.event("url", {{"url", url}});
    launchUrl(url);
}

void AppServices::setOrientation(const std::string& orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    trace_.event("app", {{"call", "orientation"}, {"value", orientation}});
}

void AppServices::setFullScreen(bool on) {
    // A first request for false must still be traced, though it equals the starting value;
    // fullScreenSet_ tells the two apart.
    if (fullScreenSet_ && on == fullScreen_) return;
    fullScreenSet_ = true;
    fullScreen_ = on;
    trace_.event("app", {{"call", "fullScreen"}, {"value", on}});
}

}  // namespace bw

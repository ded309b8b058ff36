/*
 * Plays out ad loading and showing against a game clock. Creating an ad stores a record and hands
 * out a handle, loading sets the time from which the ad counts as ready, and tick moves the clock
 * that those times are compared with. Interstitials and videos share one full-screen slot, which
 * stays taken until closeFullScreen. VideoAds keeps its own flags and reaches that slot through
 * the network.
 */
#include "platform/ad_services.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/trace.h"

namespace bw {

namespace {
const char* positionName(AdPosition p) {
    return p == AdPosition::Top ? "top" : "bottom";
}
}  // namespace

BannerHandle AdNetwork::createBanner(const std::string& unit, BannerSize, AdPosition position) {
    // The two false values are loaded and visible, by position. banners_ and bannerReadyAt_ share
    // an index, so both must grow together.
    banners_.push_back({unit, position, false, false});
    bannerReadyAt_.push_back(-1);  // not asked to load yet
    trace_.event("ad",
                 {{"call", "createBanner"}, {"unit", unit}, {"position", positionName(position)}});
    // The size after the push is the index plus one: the first banner gets 1, which leaves 0 for
    // "no ad".
    return static_cast<BannerHandle>(banners_.size());
}

void AdNetwork::loadBanner(BannerHandle banner, const AdRequest& request) {
    trace_.event("ad", {{"call", "loadBanner"}, {"childDirected", request.childDirected}});
    if (banner <= 0 || banner > static_cast<int>(banners_.size())) {
        log_.info("ads: no banner to load");
        return;
    }
    // Asked at 2.0 with the default 0.5, the banner loads on the first tick at 2.5 or later.
    bannerReadyAt_[banner - 1] = now_ + loadSeconds_;
}

void AdNetwork::showBanner(BannerHandle banner) {
    trace_.event("ad", {{"call", "showBanner"}});
    if (banner <= 0 || banner > static_cast<int>(banners_.size())) {
        log_.info("ads: no banner to show");
        return;
    }
    // This may come before the load is done; visibleBanner wants both flags, so the banner then
    // appears once loaded.
    banners_[banner - 1].visible = true;
}

void AdNetwork::hideBanner(BannerHandle banner) {
    trace_.event("ad", {{"call", "hideBanner"}});
    if (banner <= 0 || banner > static_cast<int>(banners_.size())) {
        log_.info("ads: no banner to hide");
        return;
    }
    // loaded stays set, so showing the banner again needs no new load.
    banners_[banner - 1].visible = false;
}

InterstitialHandle AdNetwork::createInterstitial(const std::string& unit) {
    interstitials_.push_back({unit, false, 0, false});
    trace_.event("ad", {{"call", "createInterstitial"}, {"unit", unit}});
    return static_cast<InterstitialHandle>(interstitials_.size());
}

void AdNetwork::loadInterstitial(InterstitialHandle ad, const AdRequest& request) {
    trace_.event("ad", {{"call", "loadInterstitial"}, {"childDirected", request.childDirected}});
    if (ad <= 0 || ad > static_cast<int>(interstitials_.size())) {
        log_.info("ads: no interstitial to load");
        return;
    }
    auto& i = interstitials_[ad - 1];
    i.requested = true;
    i.readyAt = now_ + loadSeconds_;
}

void AdNetwork::showInterstitial(InterstitialHandle ad) {
    if (ad <= 0 || ad > static_cast<int>(interstitials_.size())) {
        trace_.event("ad", {{"call", "showInterstitial"}, {"shown", false}});
        log_.info("ads: no interstitial to show");
        return;
    }
    auto& i = interstitials_[ad - 1];
    // requested is needed because readyAt and the clock both start at 0, which would pass for
    // ready. shown is not reset by a new load: another showing takes a new interstitial.
    bool ready = i.requested && !i.shown && now_ >= i.readyAt;
    trace_.event("ad", {{"call", "showInterstitial"}, {"unit", i.unit}, {"shown", ready}});
    if (!ready) return;
    i.shown = true;
    showFullScreen(FullScreenAd::Interstitial);
}

void AdNetwork::tick(double now) {
    // The clock moves first so that banners due now load in this tick. Interstitials need no step
    // here, as they compare the clock when shown.
    now_ = now;
    for (size_t i = 0; i < banners_.size(); ++i)
        if (!banners_[i].loaded && bannerReadyAt_[i] >= 0 && now_ >= bannerReadyAt_[i])
            banners_[i].loaded = true;
}

const AdNetwork::BannerView* AdNetwork::visibleBanner() const {
    // Newest first: of several banners that could be drawn, the last created wins. The pointer
    // leads into banners_, so createBanner may invalidate it.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (it->visible && it->loaded) return &*it;
    return nullptr;
}

void AdNetwork::showFullScreen(FullScreenAd kind) {
    // Replaces whatever was on screen; the start time is that of the last tick.
    fullScreen_ = kind;
    fullScreenSince_ = now_;
}

void AdNetwork::closeFullScreen() {
    // Closing with nothing open leaves no event in the trace.
    if (fullScreen_ == FullScreenAd::None) return;
    fullScreen_ = FullScreenAd::None;
    trace_.event("ad", {{"call", "closed"}});
}

bool VideoAds::isSupported() {
    trace_.event("ad", {{"call", "videoSupported"}, {"value", supported_}});
    return supported_;
}

void VideoAds::initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    trace_.event("ad", {{"call", "videoInitialize"}, {"unit", gameId}, {"testMode", testMode}});
}

bool VideoAds::isReady(const std::string&) {
    bool ready = supported_ && initialized_ && ready_;
    trace_.event("ad", {{"call", "videoReady"}, {"value", ready}});
    return ready;
}

void VideoAds::show(const std::string&) {
    trace_.event("ad", {{"call", "videoShow"}});
    // The same condition as isReady, tested directly so that showing adds no videoReady event.
    if (supported_ && initialized_ && ready_) network_.showFullScreen(FullScreenAd::Video);
}

}  // namespace bw

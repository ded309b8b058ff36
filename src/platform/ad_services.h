#pragma once
// Stand-ins for the mobile ad network and the video ad service. They keep the game's ad calls,
// record every call in the trace, and hold what the desktop game draws (a banner strip, a
// full-screen placeholder). The game never waits for an ad.
#include <optional>
#include <string>
#include <vector>

namespace bw {

class Trace;
class Log;

struct AdRequest {
    bool childDirected = false;
};

class AdRequestBuilder {
  public:
    AdRequestBuilder& tagForChildDirectedTreatment(bool on) {
        request_.childDirected = on;
        return *this;
    }
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

enum class AdPosition { Top = 0, Bottom = 1 };
enum class BannerSize { Smart };

// 0 is "no ad".
using BannerHandle = int;
using InterstitialHandle = int;

enum class FullScreenAd { None, Interstitial, Video };

class AdNetwork {
  public:
    AdNetwork(Trace& trace, Log& log) : trace_(trace), log_(log) {}

    BannerHandle createBanner(const std::string& unit, BannerSize size, AdPosition position);
    void loadBanner(BannerHandle banner, const AdRequest& request);
    void showBanner(BannerHandle banner);
    void hideBanner(BannerHandle banner);

    InterstitialHandle createInterstitial(const std::string& unit);
    void loadInterstitial(InterstitialHandle ad, const AdRequest& request);
    // Shows nothing when the ad never loaded, has not loaded yet, or was shown before.
    void showInterstitial(InterstitialHandle ad);

    // Ads load after this many seconds of game time.
    void setLoadSeconds(double s) { loadSeconds_ = s; }
    void tick(double now);

    // What the front end draws.
    struct BannerView {
        std::string unit;
        AdPosition position = AdPosition::Bottom;
        bool loaded = false;
        bool visible = false;
    };
    const BannerView* visibleBanner() const;
    FullScreenAd fullScreen() const { return fullScreen_; }
    double fullScreenSince() const { return fullScreenSince_; }
    void showFullScreen(FullScreenAd kind);
    void closeFullScreen();

  private:
    struct Interstitial {
        std::string unit;
        bool requested = false;
        double readyAt = 0;
        bool shown = false;
    };
    Trace& trace_;
    Log& log_;
    std::vector<BannerView> banners_;
    std::vector<double> bannerReadyAt_;
    std::vector<Interstitial> interstitials_;
    double loadSeconds_ = 0.5;
    double now_ = 0;
    FullScreenAd fullScreen_ = FullScreenAd::None;
    double fullScreenSince_ = 0;
};

class VideoAds {
  public:
    VideoAds(Trace& trace, AdNetwork& network) : trace_(trace), network_(network) {}

    bool isSupported();
    void initialize(const std::string& gameId, bool testMode);
    bool isReady(const std::string& placement = "");
    void show(const std::string& placement = "");

    // Build settings and runner options.
    void setSupported(bool s) { supported_ = s; }
    void setReady(bool r) { ready_ = r; }

  private:
    Trace& trace_;
    AdNetwork& network_;
    bool supported_ = true;
    bool ready_ = true;
    bool initialized_ = false;
};

}  // namespace bw

/*
 * Build settings reach the ad services in two steps. awake() applies them to the component's own
 * fields, then the first start() copies the ones it uses into statics and creates the banner, the
 * interstitial and the video ads. The class-wide calls work from those statics and stored handles,
 * so they need start() to have run but no instance. Each looks up the current engine itself, and
 * both store links pass through ParentalGate.
 */
#include "ads/ads_manager.h"

#include "core/parental_gate.h"
#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(AdsManager, "AdsManager")

bool AdsManager::FirstTimeFlag = false;
std::string AdsManager::BannerIDLoc, AdsManager::InterstitialIDLoc, AdsManager::AndroidVideoIDLoc,
    AdsManager::GooglePackageLoc;
std::string AdsManager::BannerPosLoc, AdsManager::AccountNameLoc;
std::string AdsManager::IOSVideoIDLoc, AdsManager::AppleUrlLoc;
bool AdsManager::BannerTestLoc = false;
// Stays 0 until InitializeBanner() stores the handle that VisibleBanner() and HideBanner() later
// pass on.
BannerHandle AdsManager::banner = 0;
InterstitialHandle AdsManager::interstitial = 0;

namespace {

// Function statics: the type registers itself during static start-up, before file statics exist.
const std::vector<std::pair<std::string, int>>& sides() {
    static const std::vector<std::pair<std::string, int>> names = {{"Top", 0}, {"Bottom", 1}};
    return names;
}
// The numbers must match AccountName in the header. LoadMoreFun() puts the name itself into the
// store search, so changing a spelling changes that search too.
const std::vector<std::pair<std::string, int>>& accounts() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"Brimwick", 0}, {"Quenvale", 1}, {"Orrimath", 2}, {"Yestreny", 3},
        {"Plumarc", 4},  {"Vintessa", 5}, {"Zorquill", 6}};
    return names;
}

// A value missing from the table gives an empty string. For the side that ends up as Bottom, and
// for the account it means LoadMoreFun() opens nothing.
std::string nameOf(const std::vector<std::pair<std::string, int>>& names, int value) {
    for (auto& [n, v] : names)
        if (v == value) return n;
    return {};
}

// Class-wide calls made with no engine running (never in the game) do nothing.
Engine* engineNow() {
    return Engine::current();
}

}  // namespace

void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.field("PSBannerID", &AdsManager::PSBannerID);
    t.field("PSInterstitialID", &AdsManager::PSInterstitialID);
    t.field("PSVideoID", &AdsManager::PSVideoID);
    t.field("GooglePackage", &AdsManager::GooglePackage);
    t.enumeration("BannerPosition", &AdsManager::BannerPosition, sides());
    t.enumeration("GameAccount", &AdsManager::GameAccount, accounts());
    t.field("APBannerID", &AdsManager::APBannerID);
    t.field("APInterstitialID", &AdsManager::APInterstitialID);
    t.field("APVideoID", &AdsManager::APVideoID);
    t.field("AppleURL", &AdsManager::AppleURL);
    t.field("IOSBannerTest", &AdsManager::IOSBannerTest);
}

// The per-build settings come from build.json, the one source of them (checked at launch).
void AdsManager::awake() {
    // An error is logged and goes no further; awake() returns normally either way.
    if (auto e = applySettings(this, staticType(), engine().build().ads()); !e.empty())
        engine().log().error("build.json: ads." + e);
}

void AdsManager::start() {
    if (FirstTimeFlag) return;
    // Set before any work, so a later instance returns above and its field values never reach the
    // statics.
    FirstTimeFlag = true;
    BannerPosLoc = nameOf(sides(), static_cast<int>(BannerPosition));
    AccountNameLoc = nameOf(accounts(), static_cast<int>(GameAccount));
    // The copies must come before the Initialize calls below, which read the statics and not the
    // fields.
    BannerIDLoc = PSBannerID;
    InterstitialIDLoc = PSInterstitialID;
    AndroidVideoIDLoc = PSVideoID;
    GooglePackageLoc = GooglePackage;
    InitializeBanner();
    InitializeInterstitial();
    InitializeVideoAds();
}

// Shared by the banner and the interstitial, so both requests carry the child-directed tag.
AdRequest AdsManager::createAdRequest() {
    return AdRequestBuilder().tagForChildDirectedTreatment(true).build();
}

void AdsManager::InitializeBanner() {
    Engine* e = engineNow();
    if (!e) return;
    // Only the exact text "Top" selects the top; "Bottom" and an empty name both give the bottom.
    AdPosition side = BannerPosLoc == "Top" ? AdPosition::Top : AdPosition::Bottom;
    banner = e->ads().createBanner(BannerIDLoc, BannerSize::Smart, side);
    e->ads().loadBanner(banner, createAdRequest());
    e->ads().showBanner(banner);
}

void AdsManager::InitializeInterstitial() {
    Engine* e = engineNow();
    if (!e) return;
    interstitial = e->ads().createInterstitial(InterstitialIDLoc);
    e->ads().loadInterstitial(interstitial, createAdRequest());
}

void AdsManager::InitializeVideoAds() {
    Engine* e = engineNow();
    if (e && e->video().isSupported()) e->video().initialize(AndroidVideoIDLoc, false);
}

void AdsManager::ShowInterstitial() {
    if (Engine* e = engineNow()) e->ads().showInterstitial(interstitial);
}

void AdsManager::VisibleBanner() {
    if (Engine* e = engineNow()) e->ads().showBanner(banner);
}

void AdsManager::HideBanner() {
    if (Engine* e = engineNow()) e->ads().hideBanner(banner);
}

void AdsManager::ShowVideoAd() {
    Engine* e = engineNow();
    if (!e) return;
    // With no video ready the player gets the interstitial instead, so a caller can't assume a
    // video was shown.
    if (e->video().isReady())
        e->video().show();
    else
        ShowInterstitial();
}

// Both store links leave the game, so both ask a grown-up first (when the build has the gate).
void AdsManager::RateUs() {
    if (Engine* e = engineNow())
        ParentalGate::openLink(*e, "rate us", "market://details?id=" + GooglePackageLoc);
}

void AdsManager::LoadMoreFun() {
    Engine* e = engineNow();
    if (!e) return;
    // Opens the search only for a name in the table; before start() has filled AccountNameLoc it
    // matches none, and nothing opens.
    for (auto& [name, value] : accounts())
        if (AccountNameLoc == name) {
            ParentalGate::openLink(*e, "more games", "market://search?q=pub:" + name);
            return;
        }
}

}  // namespace bw

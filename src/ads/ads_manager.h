/*
 * Settings live in instance fields, while what the class-wide operations need lives in statics
 * whose names end in Loc, plus the two ad handles. That split lets any code call those operations
 * without holding a component, once a first start() has filled the statics.
 */
#pragma once
// The one component through which the game shows ads and opens store pages. Its start-up runs
// once per process; every other operation is class-wide.
#include <string>

#include "platform/ad_services.h"
#include "platform/component.h"

namespace bw {

// These numbers are cast to int and looked up in the tables in ads_manager.cpp, so a new value
// needs an entry there as well.
enum class BannerSide { Top = 0, Bottom = 1 };
enum class AccountName {
    Brimwick = 0,
    Quenvale = 1,
    Orrimath = 2,
    Yestreny = 3,
    Plumarc = 4,
    Vintessa = 5,
    Zorquill = 6
};

class AdsManager : public Component {
    BW_COMPONENT(AdsManager)
  public:
    std::string PSBannerID;
    std::string PSInterstitialID;
    std::string PSVideoID;
    std::string GooglePackage;
    BannerSide BannerPosition = BannerSide::Top;
    AccountName GameAccount = AccountName::Brimwick;
    std::string APBannerID, APInterstitialID, APVideoID;
    std::string AppleURL;
    bool IOSBannerTest = false;

    // Shared by all instances: once true, start() does nothing.
    static bool FirstTimeFlag;
    static std::string BannerIDLoc, InterstitialIDLoc, AndroidVideoIDLoc, GooglePackageLoc;
    static std::string BannerPosLoc, AccountNameLoc;
    static std::string IOSVideoIDLoc, AppleUrlLoc;
    static bool BannerTestLoc;
    static BannerHandle banner;
    static InterstitialHandle interstitial;

    void awake() override;
    void start() override;

    static void InitializeInterstitial();
    void InitializeVideoAds();
    static void ShowInterstitial();
    static void VisibleBanner();
    static void HideBanner();
    static void ShowVideoAd();
    static void RateUs();
    static void LoadMoreFun();

  private:
    static AdRequest createAdRequest();
    static void InitializeBanner();
};

}  // namespace bw

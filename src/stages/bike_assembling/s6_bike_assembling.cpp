#include "stages/bike_assembling/s6_bike_assembling.h"

#include "ads/ads_manager.h"
#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S6BikeAssembling, "S6BikeAssembling")

void S6BikeAssembling::describe(TypeBuilder<S6BikeAssembling>& t) {
    t.op<&S6BikeAssembling::NextLevel>("NextLevel");
}

void S6BikeAssembling::NextLevel() {
    AdsManager::ShowVideoAd();
    engine().requestScene("Sceene-10");
}

}  // namespace bw

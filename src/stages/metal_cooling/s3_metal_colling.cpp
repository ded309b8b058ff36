/*
 * Hands over to the next stage by asking the engine for Sceene-4 when the registered NextSceene
 * operation runs.
 */
#include "stages/metal_cooling/s3_metal_colling.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S3MetalColling, "S3MetalColling")

void S3MetalColling::describe(TypeBuilder<S3MetalColling>& t) {
    t.op<&S3MetalColling::NextSceene>("NextSceene");
}

void S3MetalColling::NextSceene() {
    engine().requestScene("Sceene-4");
}

}  // namespace bw

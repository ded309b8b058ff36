#pragma once
// What the stages do alike to the objects of their scenes, each found by name at the moment of
// use. A name the scene lacks, or an object without the component, writes one error line and the
// step is skipped.
#include <string>
#include <string_view>

#include "platform/easing.h"

namespace bw {

class Scene;

// "HandPointing" + 2 is "HandPointing2".
std::string Numbered(std::string_view prefix, int n);

void ShowSprite(Scene& scene, std::string_view name, bool shown);
void SetSprite(Scene& scene, std::string_view name, const std::string& sprite);
void EnableTapButton(Scene& scene, std::string_view name, bool enabled);
void EnableAnimation(Scene& scene, std::string_view name, bool enabled);
void PlaySound(Scene& scene, std::string_view name);
void StopSound(Scene& scene, std::string_view name);
void PlayParticles(Scene& scene, std::string_view name);
void StopParticles(Scene& scene, std::string_view name);

// Where and when a stage's "nextBtn" comes in.
struct NextButtonEntrance {
    float x = 0;
    float y = 0;
    float delay = 0;
    float time = 1;
    Ease pulse = Ease::Linear;  // the curve of its beat
};

// The end of a stage: "nextBtn" moves to its place with ease-in-out-bounce and, from the same
// moment, beats between its scale and 1.15 for as long as it stays.
void BringNextButtonIn(Scene& scene, const NextButtonEntrance& entrance);

// The belt's gears, "ghrari" + 1 to 19.
inline constexpr int kBeltGears = 19;

// Each gear turns about z towards -1080 degrees at 360 degrees a second, linear, looping. On a
// gear whose rotation is paused this starts a new rotation in its place.
void SpinBeltGears(Scene& scene);
void PauseBeltGears(Scene& scene);
void ResumeBeltGears(Scene& scene);
void StopBeltGears(Scene& scene);

}  // namespace bw

/*
 * Registers the scene's controller with one operation, NextLevel, which asks the engine for the
 * scene "Final Scene".
 */
#include "stages/bike_colouring/s9_bike_coloring.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S9BikeColoring, "S9BikeColoring")

void S9BikeColoring::describe(TypeBuilder<S9BikeColoring>& t) {
    t.op<&S9BikeColoring::NextLevel>("NextLevel");
}

void S9BikeColoring::NextLevel() {
    engine().requestScene("Final Scene");
}

}  // namespace bw

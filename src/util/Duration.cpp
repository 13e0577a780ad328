/*
 * Gives each named animation its length in seconds, passed through one of three gates. A gate
 * returns the length while its class is enabled and 0 otherwise. Transition::enabled switches off
 * all three classes, while the two Configuration flags each switch off one.
 */
#include "util/Duration.h"

#include "core/Configuration.h"
#include "util/Transition.h"

namespace velmora {

namespace {
// The switch is read on every call, so a change shows in the next length asked for.
double essential(double seconds) {
    return Duration::essentialAnimationEnabled() ? seconds : 0;
}
double lowCost(double seconds) {
    return Duration::lowCostAnimationEnabled() ? seconds : 0;
}
double expensive(double seconds) {
    return Duration::expensiveAnimationEnabled() ? seconds : 0;
}
} // namespace

bool Duration::essentialAnimationEnabled() {
    return Transition::enabled;
}
// With lowCostAnimation false and Transition::enabled true, itemPickup() gives 0 while
// spriteFade() still gives 0.5.
bool Duration::lowCostAnimationEnabled() {
    return Configuration::lowCostAnimation && Transition::enabled;
}
// Independent of the low-cost flag: either class can be on without the other.
bool Duration::expensiveAnimationEnabled() {
    return Configuration::expensiveAnimation && Transition::enabled;
}

double Duration::sceneZoom() {
    return expensive(1);
}
double Duration::sceneFade() {
    return expensive(2);
}
double Duration::sceneZoomFade() {
    return expensive(0.5);
}
double Duration::sceneFadeBack() {
    return expensive(0.5);
}
double Duration::outro() {
    return expensive(1);
}
double Duration::intro() {
    return expensive(2);
}
double Duration::itemPickup() {
    return lowCost(0.5);
}
double Duration::itemPickupBlink() {
    return lowCost(0.4);
}
double Duration::itemRemove() {
    return lowCost(0.5);
}
double Duration::spriteFade() {
    return essential(0.5);
}
double Duration::sequenceBlink() {
    return essential(0.4);
}
double Duration::memoryFlip() {
    return essential(0.3);
}
double Duration::levelButtonMove() {
    return essential(0.3);
}
double Duration::consoleBlink() {
    return essential(0.3);
}
double Duration::puzzleRotation() {
    return essential(0.5);
}
double Duration::puzzleSwap() {
    return essential(0.5);
}

} // namespace velmora

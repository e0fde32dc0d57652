/*
 * Reads a car's picks by number through a table of functions, one per assembly class.
 */
#include "CarPicks.h"

#include "Car2AssemblingScene.h"
#include "Car3AssemblingScene.h"
#include "Car4AssemblingScene.h"
#include "CarAssemblingScene.h"

namespace {

template <class Car>
CarPicks picksOf() {
    // Filled by position, so the order must follow the fields of CarPicks: Bumper1Placed becomes
    // frontBumper.
    return {Car::TyresPlaced, Car::BumperPlaced, Car::RoterPlaced, Car::Bumper1Placed};
}

constexpr CarPicks (*kPicksOf[4])() = {picksOf<CarAssemblingScene>, picksOf<Car2AssemblingScene>,
                                       picksOf<Car3AssemblingScene>, picksOf<Car4AssemblingScene>};

}  // namespace

CarPicks CarPicks::of(int car) { return (car >= 1 && car <= 4) ? kPicksOf[car - 1]() : CarPicks{}; }

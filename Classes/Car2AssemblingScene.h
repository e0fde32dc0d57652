#pragma once

#include "GameScene.h"
#include "assembly/AssemblyStation.h"

// The assembly station of car 2; its picks stay for the paint station and the finale.
class Car2AssemblingScene : public GameScene<Car2AssemblingScene, AssemblyStation> {
public:
    static constexpr const char* className = "Car2AssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;

    Car2AssemblingScene()
        : GameScene(kCar2Assembly, className, {&TyresPlaced, &BumperPlaced, &RoterPlaced, &Bumper1Placed}) {}
};

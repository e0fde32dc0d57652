#pragma once

#include "GameScene.h"
#include "assembly/AssemblyStation.h"

// The assembly station of car 4; its picks stay for the paint station and the finale.
class Car4AssemblingScene : public GameScene<Car4AssemblingScene, AssemblyStation> {
public:
    static constexpr const char* className = "Car4AssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;

    Car4AssemblingScene()
        : GameScene(kCar4Assembly, className, {&TyresPlaced, &BumperPlaced, &RoterPlaced, &Bumper1Placed}) {}
};

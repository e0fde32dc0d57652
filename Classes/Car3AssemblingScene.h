#pragma once

#include "GameScene.h"
#include "assembly/AssemblyStation.h"

// The assembly station of car 3; its picks stay for the paint station and the finale.
class Car3AssemblingScene : public GameScene<Car3AssemblingScene, AssemblyStation> {
public:
    static constexpr const char* className = "Car3AssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;

    Car3AssemblingScene()
        : GameScene(kCar3Assembly, className, {&TyresPlaced, &BumperPlaced, &RoterPlaced, &Bumper1Placed}) {}
};

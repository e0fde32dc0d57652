#pragma once

#include "GameScene.h"
#include "assembly/AssemblyStation.h"

// The assembly station of car 1; its picks stay for the paint station and the finale.
class CarAssemblingScene : public GameScene<CarAssemblingScene, AssemblyStation> {
public:
    static constexpr const char* className = "CarAssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;

    CarAssemblingScene()
        : GameScene(kCar1Assembly, className, {&TyresPlaced, &BumperPlaced, &RoterPlaced, &Bumper1Placed}) {}
};

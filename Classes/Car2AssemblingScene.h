#pragma once

// The assembly station of car 2; for now only the designs it leaves for the paint
// station and the finale.
class Car2AssemblingScene {
public:
    static constexpr const char* className = "Car2AssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;
};

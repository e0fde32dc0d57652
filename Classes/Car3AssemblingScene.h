#pragma once

// The assembly station of car 3; for now only the designs it leaves for the paint
// station and the finale.
class Car3AssemblingScene {
public:
    static constexpr const char* className = "Car3AssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;
};

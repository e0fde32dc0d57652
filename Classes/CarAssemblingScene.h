#pragma once

// The assembly station of car 1; for now only the designs it leaves for the paint
// station and the finale.
class CarAssemblingScene {
public:
    static constexpr const char* className = "CarAssemblingScene";
    static inline int TyresPlaced = 1;
    static inline int BumperPlaced = 1;
    static inline int Bumper1Placed = 1;
    static inline int RoterPlaced = 1;
};

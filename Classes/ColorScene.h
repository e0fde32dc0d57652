#pragma once

// The paint station; for now only the choices it leaves for the finale.
class ColorScene {
public:
    static constexpr const char* className = "ColorScene";
    static inline int paintColorSelected = 1;
    static inline int StikerSelected = 1;
    static inline bool paintColorApplied = false;
};

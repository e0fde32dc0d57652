#pragma once

// The car selection; for now only the value it leaves for the stations.
class SelectionScene {
public:
    static constexpr const char* className = "SelectionScene";
    // The car picked, 1 to 4.
    static inline int carSelected = 1;
};

#pragma once

// The designs a child picked for one car at its assembly station (1 to 10 each). The four
// assembly classes keep them in their own static values; this reads them by car number.
struct CarPicks {
    int tyres = 1;
    int backBumper = 1;
    int roofLight = 1;
    int frontBumper = 1;

    // Car 1 to 4; any other number gives the first designs.
    static CarPicks of(int car);
};

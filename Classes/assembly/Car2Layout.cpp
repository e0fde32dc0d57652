/*
 * Builds the constant layout of car 2 from its own side run and front bumper, with the back run
 * and the body positions shared by all four cars. The front run and the tray choices are computed
 * at compile time by helpers that take this car's pictures and supply the rest.
 */
#include "SharedSteps.h"

namespace {

// The numbers skip 8, so the tyres keep 9 and 10 as in car 1. A step's number therefore gives no
// index: step 9 is element 6.
constexpr AssemblyStep kSide[] = {
    // n, picture, on the arm, touch square, arm angle, on the side body, z; the cab is on the
    // right, at the front.
    {2, "cars/car 2/2.png", {218.02805f, -2.000015f}, {478.3096f, 250}, 30, {401.6902f, 80}, 4},
    {3, "cars/car 2/3.png", {211.26749f, 11.999985f}, {816.33777f, 280}, 20, {722.8169f, 121.999985f}, 4},
    {4, "cars/car 2/4.png", {201.12674f, 13.999985f}, {145.35187f, 242}, 20, {72.11279f, 98.000015f}, 4},
    {5, "cars/car 2/5.png", {223.09854f, 1.999985f}, {529.01385f, 318}, 5, {445.63382f, 162}, 4},
    {6,
     "cars/car 2/6.png",
     {199.4365f, 25.999985f},
     {401.83075f, 301.99997f},
     10,
     {344.22525f, 156.00002f},
     5},
    {7, "cars/car 2/7.png", {202.81693f, 15.999985f}, {654.0843f, 297.99997f}, 5, {584.22546f, 156}, 5},
    {9,
     "cars/car 2/tyres/1.png",
     {179.15485f, 5.999985f},
     {268.73224f, 209.99997f},
     50,
     {188.73248f, 29.999985f},
     2},
    {10,
     "cars/car 2/tyres/1.png",
     {179.15485f, 5.999985f},
     {723.3801f, 221.99998f},
     50,
     {648.45074f, 42},
     3},
};

constexpr AssemblyStep kFrontBumper[] = {
    {19, "cars/car 2/front/2.png", kFrontOnArm[0], kFrontBumperTarget, 50, {234.92957f, -26}, 3},
};

// Gives steps 20 to 22 only, one fewer than kCar1Front.
constexpr auto kFront =
    shortFrontRun("cars/car 2/front/3.png", "cars/car 2/front/4.png", "cars/car 2/front/5.png");

constexpr AssemblyChoices kChoices =
    car1ChoicesWith("bumpers/bumpers 2/grid bumpers/%d.png", "bumpers/bumpers 2/%d.png", 1.7f);

}  // namespace

constexpr AssemblyLayout kCar2Assembly{
    {"cars/car 2/1.png", {458.02805f, 274.0001f}},
    {"cars/car 2/back/1.png", kBackBodyAt},
    {"cars/car 2/front/1.png", kFrontBodyAt},
    kSide,
    kBackSteps,
    kFrontBumper,
    kFront,
    kChoices,
    true,
    {236.61969f, -20.000015f},
};

#include "SharedSteps.h"

namespace {

constexpr AssemblyStep kSide[] = {
    // n, picture, on the arm, touch square, arm angle, on the side body, z
    {2, "cars/car 2/2.png", {218.02805f, -2.000015f}, {437.7465f, 250}, 30, {358.3098f, 80}, 4},
    {3, "cars/car 2/3.png", {211.26749f, 11.999985f}, {99.71835f, 280}, 20, {37.183136f, 121.999985f}, 4},
    {4, "cars/car 2/4.png", {201.12674f, 13.999985f}, {770.7042f, 242}, 20, {687.8872f, 98.000015f}, 4},
    {5, "cars/car 2/5.png", {223.09854f, 1.999985f}, {387.04224f, 318}, 5, {314.36618f, 162}, 4},
    {6,
     "cars/car 2/6.png",
     {199.4365f, 25.999985f},
     {514.22534f, 301.99997f},
     10,
     {415.77475f, 156.00002f},
     5},
    {7, "cars/car 2/7.png", {202.81693f, 15.999985f}, {261.9718f, 297.99997f}, 5, {175.77457f, 156}, 5},
    {9,
     "cars/car 2/tyres/1.png",
     {179.15485f, 5.999985f},
     {647.32385f, 209.99997f},
     50,
     {571.2675f, 29.999985f},
     2},
    {10,
     "cars/car 2/tyres/1.png",
     {179.15485f, 5.999985f},
     {192.67596f, 221.99998f},
     50,
     {111.549255f, 42},
     3},
};

constexpr AssemblyStep kFrontBumper[] = {
    {19, "cars/car 2/front/2.png", kFrontOnArm[0], kFrontBumperTarget, 50, {234.92957f, -26}, 3},
};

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

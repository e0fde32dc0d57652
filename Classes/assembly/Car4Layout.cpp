/*
 * Builds the constant layout of car 4 in the same way as car 2's: own side run and bumper step,
 * the short front run with its own pictures, and the back run shared by every car. It differs from
 * the other three in replacing the tyre pattern of the tray choices as well.
 */
#include "SharedSteps.h"

namespace {

// Steps 9 and 10 show tyres/2.png, which is the tyre pattern in kChoices with 2 filled in.
constexpr AssemblyStep kSide[] = {
    // n, picture, on the arm, touch square, arm angle, on the side body, z
    {2, "cars/car 4/2.png", {212.95761f, -14.000015f}, {469.8592f, 243.99998f}, 30, {395.49292f, 74}, 4},
    {3, "cars/car 4/3.png", {211.26749f, 5.999985f}, {434.3662f, 290}, 20, {371.83102f, 137.99998f}, 4},
    {4, "cars/car 4/4.png", {201.12674f, 13.999985f}, {96.33807f, 226}, 30, {21.97174f, 78.000015f}, 4},
    {5, "cars/car 4/5.png", {199.43655f, 17.999985f}, {99.71835f, 250}, 30, {32.11264f, 104}, 4},
    {6, "cars/car 4/6.png", {211.26746f, 9.999985f}, {588.169f, 244}, 30, {522.2536f, 110.000015f}, 5},
    {7, "cars/car 4/7.png", {202.81693f, 7.999985f}, {807.8873f, 184}, 50, {728.4507f, 32}, 5},
    {9,
     "cars/car 4/tyres/2.png",
     {179.15485f, 5.999985f},
     {664.22534f, 217.99998f},
     50,
     {589.8591f, 41.999985f},
     2},
    {10, "cars/car 4/tyres/2.png", {179.15485f, 5.999985f}, {197.74646f, 230}, 50, {121.690094f, 50}, 3},
};

// This picture is likewise the frontBumperPicture pattern below with 1 filled in, so the two paths
// have to change together.
constexpr AssemblyStep kFrontBumper[] = {
    {19, "bumpers/bumpers 4/1.png", kFrontOnArm[0], kFrontBumperTarget, 50, {236.61969f, -28}, 3},
};

constexpr auto kFront =
    shortFrontRun("cars/car 4/front/3.png", "cars/car 4/front/4.png", "cars/car 4/front/5.png");

constexpr AssemblyChoices kChoices = car1ChoicesWith(
    "bumpers/bumpers 4/grid/%d.png", "bumpers/bumpers 4/%d.png", 1.7f, "cars/car 4/tyres/%d.png");

}  // namespace

constexpr AssemblyLayout kCar4Assembly{
    {"cars/car 4/1.png", {446.19705f, 268.0001f}},
    {"cars/car 4/back/1.png", kBackBodyAt},
    {"cars/car 4/front/1.png", kFrontBodyAt},
    kSide,
    kBackSteps,
    kFrontBumper,
    kFront,
    kChoices,
    false,
    {},
};

/*
 * Builds the constant layout of car 3, which borrows the most from car 1: the whole front run
 * after the bumper, pictures included, as well as the back run. Its own data are the body
 * pictures, the side body's position, the side run, the bumper step and the bumper trays.
 */
#include "SharedSteps.h"

namespace {

constexpr AssemblyStep kSide[] = {
    // n, picture, on the arm, touch square, arm angle, on the side body, z
    {2, "cars/car 3/2.png", {211.02805f, 3.000015f}, {468.1691f, 264.00003f}, 30, {390.4225f, 102}, 4},
    {3, "cars/car 3/3.png", {221.40833f, 3.999985f}, {459.71848f, 316}, 20, {393.8028f, 143.99998f}, 4},
    {4, "cars/car 3/4.png", {201.12674f, 19.999985f}, {557.74664f, 292}, 8, {510.4223f, 138}, 4},
    {5, "cars/car 3/5.png", {201.12674f, 19.999985f}, {434.36627f, 280}, 20, {349.85922f, 98}, 4},
    {6, "cars/car 3/6.png", {197.7464f, 23.999985f}, {750.4226f, 232}, 40, {682.817f, 90.000015f}, 5},
    {7, "cars/car 3/7.png", {197.74649f, 19.999985f}, {81.12685f, 248}, 40, {16.901398f, 112}, 5},
    {9, "cars/car 3/tyres/1.png", {179.15485f, 5.999985f}, {652.3944f, 222}, 50, {584.7887f, 38}, 2},
    {10,
     "cars/car 3/tyres/1.png",
     {179.15485f, 5.999985f},
     {177.46475f, 228.00002f},
     50,
     {116.61969f, 40},
     3},
};

// Fitted behind the front body.
constexpr AssemblyStep kFrontBumper[] = {
    {19, "bumpers/bumpers 3/1.png", kFrontOnArm[0], kFrontBumperTarget, 50, {245.07037f, -15.999985f}, -4},
};

// The roof-light factor has no default in car1ChoicesWith, so car 1's value, 1.9, is handed back
// in to keep it. The tyre pattern does have one and stays car 1's.
constexpr AssemblyChoices kChoices = car1ChoicesWith(
    "bumpers/bumpers 3/grid/%d.png", "bumpers/bumpers 3/%d.png", kCar1Choices.roofLightContentFactor);

}  // namespace

constexpr AssemblyLayout kCar3Assembly{
    {"cars/car 3/1.png", {429.29556f, 272.00006f}},
    {"cars/car 3/back/1.png", kBackBodyAt},
    {"cars/car 3/front/1.png", kFrontBodyAt},
    kSide,
    kBackSteps,
    kFrontBumper,
    kCar1Front,
    kChoices,
    false,
    {},
};

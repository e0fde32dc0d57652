/*
 * Builds the constant layout of car 1: where its side, back and front bodies stand, and the
 * numbered steps that fit parts onto each. Only the side run and the front bumper are spelled out
 * here. The back run, the rest of the front run and the tray pictures come from SharedSteps.h,
 * where other cars use them too, so an edit there reaches beyond this car.
 */
#include "SharedSteps.h"

namespace {

constexpr AssemblyStep kSide[] = {
    // n, picture, on the arm, touch square, arm angle, on the side body, z
    {2, "cars/car 1/2.png", {218.02805f, -2.000015f}, {491.8308f, 290}, 30, {466.47888f, 128}, 4},
    {3,
     "cars/car 1/3.png",
     {211.26749f, 11.999985f},
     {775.77466f, 299.99997f},
     20,
     {723.38025f, 113.999985f},
     4},
    {4, "cars/car 1/4.png", {201.12674f, 13.999985f}, {329.57742f, 358.00006f}, -3, {290.7041f, 188}, 4},
    {5, "cars/car 1/5.png", {223.09854f, 1.999985f}, {493.52112f, 366.00006f}, -5, {466.47888f, 186}, 4},
    {6,
     "cars/car 1/6.png",
     {190.98581f, 3.999985f},
     {86.19733f, 334.00006f},
     10,
     {37.183228f, 156.00002f},
     5},
    {7, "cars/car 1/7.png", {202.81693f, 15.999985f}, {625.3521f, 340}, 5, {576.338f, 166}, 5},
    {8, "cars/car 1/8.png", {202.81693f, 15.999985f}, {447.88727f, 282}, 30, {390.42245f, 120}, 5},
    {9, "cars/car 1/tyres/1.png", {179.15485f, 5.999985f}, {654.0845f, 238}, 50, {606.7605f, 42}, 2},
    {10, "cars/car 1/tyres/1.png", {179.15485f, 5.999985f}, {189.29575f, 240}, 50, {143.66193f, 42}, 3},
};

// Holds step 19 alone; kCar1Front carries on from 20 with kFrontOnArm[1] to [4].
constexpr AssemblyStep kFrontBumper[] = {
    {19, "cars/car 1/front/2.png", kFrontOnArm[0], kFrontBumperTarget, 50, {243.38025f, -22}, 3},
};

}  // namespace

constexpr AssemblyLayout kCar1Assembly{
    {"cars/car 1/1.png", {441.12662f, 300.00003f}},
    {"cars/car 1/back 1/1.png", kBackBodyAt},
    {"cars/car 1/front/1.png", kFrontBodyAt},
    kSide,
    kBackSteps,
    kFrontBumper,
    kCar1Front,
    kCar1Choices,
    false,
    {},
};

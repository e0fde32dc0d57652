#pragma once

#include "AssemblyLayout.h"

// The runs more than one car plays, with car 1's pictures.

// The back run is the same in every car.
inline constexpr AssemblyStep kBackSteps[] = {
    // n, picture, on the arm, touch square, arm angle, on the back body, z
    {12,
     "cars/car 1/back 1/2.png",
     {192.67596f, 3.999985f},
     {410.7041f, 358},
     -8,
     {229.85913f, 188.00002f},
     4},
    {13,
     "cars/car 1/back 1/3.png",
     {197.74643f, 11.999985f},
     {559.43665f, 270},
     20,
     {371.83093f, 124.000015f},
     3},
    {14,
     "cars/car 1/back 1/4.png",
     {197.74643f, 11.999985f},
     {265.35217f, 270},
     20,
     {84.50696f, 124.000015f},
     3},
    {15,
     "cars/car 1/back 1/5.png",
     {189.29565f, 15.999985f},
     {417.46484f, 190},
     50,
     {231.5492f, -1.999985f},
     3},
    {16,
     "cars/car 1/back 1/6.png",
     {177.46469f, 7.999985f},
     {410.70425f, 354},
     10,
     {234.9295f, 168.00002f},
     5},
    {17, "cars/car 1/back 1/7.png", {180.84496f, 17.999985f}, {410.70425f, 384}, -15, {229.85907f, 230}, 3},
};

// Where every car's front parts hang on the arm, and the front bumper's touch square.
inline constexpr gb::Vec2 kFrontOnArm[] = {
    {190.98576f, -0.000015f}, {209.5774f, 14},         {197.74635f, 15.999985f},
    {197.74635f, 15.999985f}, {190.98582f, 5.999985f},
};
inline constexpr gb::Vec2 kFrontBumperTarget{402.25348f, 150.00002f};

// Car 1's front run after the bumper, which car 3 plays too.
inline constexpr AssemblyStep kCar1Front[] = {
    {20, "cars/car 1/front/3.png", kFrontOnArm[1], {412.3943f, 258.00006f}, 50, {243.38025f, 25.999985f}, 3},
    {21, "cars/car 1/front/4.png", kFrontOnArm[2], {576.3379f, 258.00006f}, 30, {388.73236f, 43.999985f}, 3},
    {22, "cars/car 1/front/5.png", kFrontOnArm[3], {267.04214f, 282.00006f}, 30, {96.33798f, 44}, 3},
    {23, "cars/car 1/front/6.png", kFrontOnArm[4], {407.32385f, 390.00006f}, -10, {243.38025f, 140}, 3},
};

// Cars 2 and 4 share the geometry of their shorter front run; the pictures are their own.
constexpr std::array<AssemblyStep, 3> shortFrontRun(const char* part3, const char* part4, const char* part5) {
    return {{
        {20, part3, kFrontOnArm[1], {611.831f, 278}, 50, {417.46478f, 39.999985f}, 3},
        {21, part4, kFrontOnArm[2], {221.40848f, 278}, 30, {54.084473f, 41.999985f}, 3},
        {22, part5, kFrontOnArm[3], {415.7747f, 356}, 10, {236.61966f, 132}, 3},
    }};
}

// The tray pictures of car 1; cars 2 to 4 change a few.
inline constexpr AssemblyChoices kCar1Choices{
    "cars/car 1/grid tyres/%d.png",
    "cars/car 1/tyres/%d.png",
    "cars/car 1/back 1/grid bumpers/%d.png",
    "cars/car 1/back 1/back bumpers/%d.png",
    "cars/car 1/front/roters/grid/%d.png",
    "cars/car 1/front/roters/%d.png",
    1.9f,
    "bumpers/bumpers 1/grid/%d.png",
    "bumpers/bumpers 1/%d.png",
};

// Car 1's tray pictures with a car's own front bumpers, roof-light tray height and, for car 4,
// tyres.
constexpr AssemblyChoices car1ChoicesWith(const char* frontBumperIcons, const char* frontBumperPicture,
                                          float roofLightContentFactor,
                                          const char* tyrePicture = kCar1Choices.tyrePicture) {
    AssemblyChoices c = kCar1Choices;
    c.frontBumperIcons = frontBumperIcons;
    c.frontBumperPicture = frontBumperPicture;
    c.roofLightContentFactor = roofLightContentFactor;
    c.tyrePicture = tyrePicture;
    return c;
}

// The same for every car: the back and front bodies stand where car 1's do.
inline constexpr gb::Vec2 kBackBodyAt{410.7041f, 287.99997f};
inline constexpr gb::Vec2 kFrontBodyAt{414.08438f, 266};

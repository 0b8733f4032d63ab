#pragma once

#include <array>

#include "ConfigIds.h"

/// What the game knows of one of the player's selectable planes.
struct PlaneKind {
    int bulletCap;          // the highest bullet level it fires
    int pictureCap;         // the highest bullet level that still picks a new picture
    int pictureStep;        // bullet levels per picture level
    const char* art;        // its picture (the hangar, the battle, the settlement)
    const char* bulletArt;  // its bullet pictures, a format taking the picture level from 1
    int firstTrailFrame;    // the first of its five flame frames, "Item/WYAN%05d.png"
    unsigned description;   // its text in "config.json"
};

inline constexpr int kPlaneCount = 3;

inline constexpr std::array<PlaneKind, kPlaneCount> kPlaneKinds{{
    {19, 9, 1, "role/10011.png", "bullet/30011_%02d.png", 1, Config_PlaneText},
    {29, 19, 2, "role/10012.png", "bullet/30012_%02d.png", 6, Config_PlaneText + 1},
    {39, 19, 2, "role/10013.png", "bullet/30013_%02d.png", 11, Config_PlaneText + 2},
}};

#pragma once

/// The game's pictures by topic. Each topic lists its pictures as entries: the file name (without
/// ".png"), how it is stored, and the function that paints it.

#include "Picture.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlak::datagen {

struct PictureEntry {
    std::string name;
    PictureFormat format = PictureFormat::rgb;
    std::function<Picture()> paint;
};

/// Ground, clouds and the ring of mountains.
std::vector<PictureEntry> terrainPictures();
/// Walls, boxes, roofs, pyramids and teleporter frames.
std::vector<PictureEntry> buildingPictures();
/// Team bases and tank armour.
std::vector<PictureEntry> teamPictures();
/// Shots, beams, missiles, explosions and the flag cloth.
std::vector<PictureEntry> effectPictures();
/// The menu arrow and the title.
std::vector<PictureEntry> interfacePictures();

/// How many mountain pictures ring the horizon.
inline constexpr int kMountainPictures = 8;
/// How many explosion pictures there are.
inline constexpr int kExplosionPictures = 3;

} // namespace vorlak::datagen

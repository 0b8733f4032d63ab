/*
 * Declares one registration function per group of art and chains them, so that a single addAll
 * call fills the caller's catalog; a new family has to be declared here and also called in addAll.
 */
#pragma once
// Each family registers its pictures and armatures with the catalog.
#include "tools/artgen/Catalog.h"

namespace art {

void addPlayer(artgen::Catalog& c);
void addEnemies(artgen::Catalog& c);
void addBullets(artgen::Catalog& c);
void addPickups(artgen::Catalog& c);
void addScreens(artgen::Catalog& c);
void addButtons(artgen::Catalog& c);
void addHud(artgen::Catalog& c);
void addEffects(artgen::Catalog& c);
void addBackgrounds(artgen::Catalog& c);

inline void addAll(artgen::Catalog& c) {
    addPlayer(c);
    addEnemies(c);
    addBullets(c);
    addPickups(c);
    addScreens(c);
    addButtons(c);
    addHud(c);
    addEffects(c);
    addBackgrounds(c);
}

}  // namespace art

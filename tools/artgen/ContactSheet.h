#pragma once
#include "Catalog.h"

#include <string>

namespace artgen {

/// Draws every picture of the catalog, scaled into a labelled cell, onto one PNG.
bool writeContactSheet(const Catalog& catalog, const std::string& path, std::string& error);

}  // namespace artgen

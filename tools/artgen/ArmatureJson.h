#pragma once
#include "Catalog.h"

#include <string>

namespace artgen {

/// The ".ExportJson" text of an armature (format "skyrend-armature", version 1).
std::string armatureJson(const Armature& armature);

/// "Item/30031.ExportJson" -> "30031".
std::string armatureName(const std::string& path);

}  // namespace artgen

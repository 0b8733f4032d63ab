#pragma once
// Checks the catalog against the name list, renders it and writes the Resources tree.
#include "Catalog.h"
#include "NameList.h"
#include "OutputTree.h"

#include <string>

namespace artgen {

/// Every mismatch between the list and the drawing code, one line each; empty when they agree.
std::string checkCatalog(const Catalog& catalog, const NameList& names);

/// Renders files, atlases and armature exports into the staging tree.
bool renderCatalog(const Catalog& catalog, const NameList& names, OutputTree& out, std::string& error);

}  // namespace artgen

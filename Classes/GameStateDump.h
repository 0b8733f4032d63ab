#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "engine/base/Json.h"

/// Adds members to the `game` object of the headless state dump.
using GameStateContributor = std::function<void(rapidjson::Value& game, sky::JsonAllocator& alloc)>;

/// Installs (or, with an empty function, removes) a contributor under `name`; contributors run
/// in name order after the profile and battle fields of VexData.
void addGameStateContributor(const std::string& name, GameStateContributor fn);

/// Fills `game` (made an object) with every VexData field by its own name, then the contributors.
void writeGameState(rapidjson::Value& game, sky::JsonAllocator& alloc);

/// Hands writeGameState to the engine's state dump.
void registerGameStateDump();

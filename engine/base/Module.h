#pragma once
// Parts of the engine built as modules of their own (sound output, picture decoders, font
// rasterizer), loaded only when first needed, so a start-up maps none of their libraries.

#include <string>

namespace sky {

/// Looks for `file` next to the engine's own binary (then in the build tree for a program that
/// links the engine statically), then on the loader's search path, and loads it. Null with the
/// reason in `error` when it cannot.
void* openEngineModule(const std::string& file, std::string& error);
/// The same from one given path.
void* openModuleAt(const std::string& path, std::string& error);
/// The entry point `name` of a loaded module; null with the reason in `error`.
void* moduleEntry(void* module, const char* name, const std::string& path, std::string& error);

}  // namespace sky

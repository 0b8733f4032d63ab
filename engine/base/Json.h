#pragma once
#include <rapidjson/fwd.h>

namespace sky {

/// The allocator of rapidjson::Document, named without pulling in all of rapidjson.
using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

}  // namespace sky

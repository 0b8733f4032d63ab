/*
 * Writes the running scene's tree and the game's state as indented JSON, and condenses the game
 * part alone into a 64-bit hash. Both take the game's values from StateDump::fillGame, so a member
 * added there also changes the hash unless unhashedMembers names it. writeStateDump builds the
 * whole text before opening the file, so a state that JSON cannot hold leaves an existing file
 * untouched.
 */
#include "engine/platform/StateDumpFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/TreeDump.h"

namespace sky {

std::string buildStateDump(int frame) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& alloc = doc.GetAllocator();
    doc.AddMember("frame", frame, alloc);
    doc.AddMember("tree", dumpTree(Director::getInstance()->getRunningScene(), alloc), alloc);
    rapidjson::Value game(rapidjson::kObjectType);
    StateDump::fillGame(game, alloc);
    doc.AddMember("game", game, alloc);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    if (!doc.Accept(writer)) return {};  // a NaN or infinity somewhere: JSON cannot hold it
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

uint64_t gameStateHash() {
    rapidjson::Document doc(rapidjson::kObjectType);
    StateDump::fillGame(doc, doc.GetAllocator());
    // fillGame gets the document itself and could turn it into another type; RemoveMember is valid
    // on objects only.
    for (const std::string& name : StateDump::unhashedMembers())
        if (doc.IsObject()) doc.RemoveMember(name.c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);  // a NaN ends the text early; it still hashes the same way each time
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < buffer.GetSize(); ++i) {
        // Without the cast a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(buffer.GetString()[i]);
        h *= 1099511628211ull;
    }
    return h;
}

bool writeStateDump(const std::string& path, int frame, std::string& error) {
    std::string text = buildStateDump(frame);
    // Empty can only mean failure, since a finished dump ends in a newline.
    if (text.empty()) {
        error = "the state holds a number JSON cannot write (NaN or infinity)";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (!out) {
        error = "cannot write the state dump '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace sky

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "VexData.h"
#include "engine/Sky.h"

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        sky::setLogSink([this](sky::LogPriority, const std::string& tag, const std::string& text) {
            lines.push_back(tag + ": " + text);
        });
    }
    ~LogCapture() { sky::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

// A resource root with a "data/" folder and a store folder of its own, so every test starts
// from a fresh install unless it writes files first.
class GameDataTest : public ::testing::Test {
public:
    using ConfigValue = std::variant<double, std::string>;

protected:
    void SetUp() override {
        char tmpl[] = "/tmp/skyrend-gamedata-XXXXXX";
        root_ = mkdtemp(tmpl);
        std::filesystem::create_directories(root_ / "res" / "data");
        std::filesystem::create_directories(root_ / "store");
        previousRoot_ = sky::FileUtils::getInstance()->getResourceRoot();
        sky::FileUtils::getInstance()->setResourceRoot((root_ / "res").string());
        resetProcess();
    }

    void TearDown() override {
        VexData::DestroyInstance();
        sky::KeyValueStore::destroyInstance();
        sky::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A new process: the profile object and the store are loaded afresh from disk.
    void resetProcess() {
        VexData::DestroyInstance();
        sky::KeyValueStore::destroyInstance();
        sky::KeyValueStore::setDirectory((root_ / "store").string());
    }

    void writeData(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "res" / "data" / name, std::ios::binary) << text;
    }

public:
    // Four plane rows whose numbers tell the rows apart (HP = 100 * (row + 1)).
    static std::string planeRows(int rows = 4) {
        std::string s = "[";
        for (int i = 0; i < rows; ++i) {
            if (i) s += ",";
            s += "{\"ID\":" + std::to_string(1000 + i) + ",\"HP\":" + std::to_string(100 * (i + 1)) +
                 ",\"Attack\":" + std::to_string(10 + i) +
                 ",\"Power\":0.5,\"Gold\":1,\"Glass\":2,\"TradeGold\":3.5,\"TradeGlass\":4.5,\"DropPower\":0."
                 "25}";
        }
        return s + "]";
    }

    // A config array of `size` elements; listed ids get their value, the rest an empty object.
    static std::string configTable(const std::map<unsigned, ConfigValue>& values, unsigned size = 50) {
        std::string s = "[";
        for (unsigned i = 0; i < size; ++i) {
            if (i) s += ",";
            auto it = values.find(i);
            if (it == values.end()) {
                s += "{}";
            } else if (auto* d = std::get_if<double>(&it->second)) {
                s += "{\"value\":" + std::to_string(*d) + "}";
            } else {
                s += "{\"value\":\"" + std::get<std::string>(it->second) + "\"}";
            }
        }
        return s + "]";
    }

protected:
    void writeStandardTables() {
        writeData("Plane.json", planeRows());
        writeData("meteorite.json", "[]");
        writeData("config.json", configTable({{41, 2.0},
                                              {42, 12.0},
                                              {43, 60.0},
                                              {44, 0.5},
                                              {45, 3.0},
                                              {11, std::string("plane one")},
                                              {14, std::string("%d to %d")}}));
    }

    std::filesystem::path root_;
    std::string previousRoot_;
};

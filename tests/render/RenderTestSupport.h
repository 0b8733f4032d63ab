/*
 * Each test works in its own folder, which SetUp makes the resource root before the test writes
 * any file; the write helpers return the relative name they were given, so the result can go
 * straight to a loader. drawFrame renders a node through a renderer that is made on first use and
 * kept, and at reads the result back in design coordinates. Log lines of Warn and above collect in
 * errors_ for errorsMentioning to count. TearDown destroys the engine's singletons, so caches and
 * the Director start over in the next test.
 */
#pragma once
// Small helpers for the drawing tests: a scratch resources folder with generated pictures, an
// offscreen software renderer, and captured log lines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Sky.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace sky::test {

inline Image solidImage(int w, int h, Color4B c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

class RenderTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id and test name together keep test processes running side by side out of
        // each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("skyrend-render-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        FileUtils::getInstance()->setResourceRoot(root_.string());
        Director::getInstance()->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        setLogSink([this](LogPriority p, const std::string& tag, const std::string& text) {
            if (p >= LogPriority::Warn) errors_.push_back(text);
        });
    }

    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the singletons and the fixture
        // go away.
        setLogSink({});
        Director::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ArmatureDataManager::destroyInstance();
        // With an error code, a folder that can't be deleted doesn't throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::string writeFile(const std::string& rel, const std::string& text) {
        auto path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return rel;
    }

    std::string writePng(const std::string& rel, const Image& img) {
        auto path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(img.savePng(path.string()));
        return rel;
    }

    std::string writeSolidPng(const std::string& rel, int w, int h, Color4B c) {
        return writePng(rel, solidImage(w, h, c));
    }

    /// Draws `node` (as the root, world = its own transform) into a 640 x 960 offscreen frame.
    Image drawFrame(Node* node, bool culling = false) {
        // Keeping the renderer lets a test read its counters after the frame, or reset it to force
        // a new one.
        if (!renderer_) renderer_ = SdlRenderer::createOffscreen(640, 960);
        renderer_->setBackFaceCulling(culling);
        renderer_->beginFrame(Rect(0, 0, 640, 960), 1.f, Size(640, 960), Color4B(0, 0, 0, 255));
        node->visit(*renderer_, Mat4::identity(), 0);
        renderer_->endFrame();
        Image out;
        EXPECT_TRUE(renderer_->readPixels(out));
        return out;
    }

    /// The pixel at a design point of a 640 x 960 frame drawn at scale 1.
    static Color4B at(const Image& img, float x, float y) {
        // Design y runs up while image rows run down: y 0 is row 959 and y 480 is row 479.
        const uint8_t* p = img.pixel(int(x), 959 - int(y));
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    int errorsMentioning(const std::string& word) const {
        int n = 0;
        // A line that holds the word twice still counts once.
        for (const auto& e : errors_) n += e.find(word) != std::string::npos;
        return n;
    }

    std::filesystem::path root_;
    std::vector<std::string> errors_;
    std::unique_ptr<SdlRenderer> renderer_;
};

/// Compares colours with a small tolerance for blending and filtering.
inline bool sameColour(Color4B a, Color4B b, int tol = 8) {
    // Alpha is not compared, so a caller may give it any value.
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace sky::test

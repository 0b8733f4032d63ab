#include "engine/platform/FrameDriver.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Autoplay.h"
#include "engine/platform/TouchInjection.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace sky {

FrameDriver::FrameDriver(const RunOptions& options, std::vector<ReplayEvent> replay)
    : options_(options), replay_(std::move(replay)), screenshotTaken_(options.screenshots.size(), false)
{
}

bool FrameDriver::finished() const
{
    return (options_.frames && frame_ >= *options_.frames) || Director::getInstance()->isEnded();
}

void FrameDriver::beforeFrame()
{
    if (isAutoplayEnabled() && getAutoplayHook())
        getAutoplayHook()(frame_);
    for (const ReplayEvent& e : replay_.take(frame_))
        apply(e);
}

void FrameDriver::apply(const ReplayEvent& e)
{
    switch (e.type) {
    case ReplayEvent::Type::Down:
    case ReplayEvent::Type::Move:
    case ReplayEvent::Type::Up: {
        auto phase = e.type == ReplayEvent::Type::Down ? InjectedTouch::Down
                     : e.type == ReplayEvent::Type::Move ? InjectedTouch::Move
                                                         : InjectedTouch::Up;
        if (!injectTouch(phase, e.x, e.y))
            log(LogPriority::Debug, "host", "replay line %d: touch ignored (outside the design area or no finger down)",
                e.line);
        break;
    }
    case ReplayEvent::Type::KeyBack:
        injectBackKey();
        break;
    case ReplayEvent::Type::DialogConfirm:
    case ReplayEvent::Type::DialogCancel:
        dialog_.answer(e.type == ReplayEvent::Type::DialogConfirm);
        break;
    }
}

bool FrameDriver::runFrame(float dt)
{
    unsigned before = assertionCount();
    auto* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // A stopped frame loop (the app in the background) leaves the last picture on screen.
    drew_ = renderer && director->isAnimating();
    if (drew_) {
        renderer->setBackFaceCulling(director->isBackFaceCulling());
        renderer->beginFrame(director->getViewportRect(), director->getDesignScale(), director->getWinSize(),
                             Color4B(0, 0, 0, 255));
    }
    director->mainLoop(dt);
    if (drew_)
        renderer->endFrame();
    return assertionCount() == before;
}

void FrameDriver::afterFrame(Renderer* renderer)
{
    for (size_t i = 0; i < options_.screenshots.size(); ++i) {
        const ScreenshotRequest& shot = options_.screenshots[i];
        if (shot.frame != frame_ || screenshotTaken_[i])
            continue;
        screenshotTaken_[i] = true;
        Image pixels;
        if (!renderer || !renderer->readPixels(pixels))
            addError("screenshot at frame " + std::to_string(frame_) + ": the renderer has no pixels to read");
        else if (!pixels.savePng(shot.path))
            addError("screenshot at frame " + std::to_string(frame_) + ": cannot write '" + shot.path + "'");
    }
    ++frame_;
}

void FrameDriver::reportMissedScreenshots()
{
    for (size_t i = 0; i < options_.screenshots.size(); ++i)
        if (!screenshotTaken_[i])
            addError("screenshot at frame " + std::to_string(options_.screenshots[i].frame) +
                     " not taken: the run ended after " + std::to_string(frame_) + " frames");
}

}  // namespace sky

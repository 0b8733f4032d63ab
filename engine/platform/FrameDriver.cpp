/*
 * Takes a run through one frame at a time for a host loop, which calls beforeFrame(), runFrame()
 * and afterFrame() in that order until finished(). Live and replayed events meet in input(), which
 * applies them to the game and records those that had an effect. The frame counter ties the parts
 * together: events are stamped with it, screenshots and checkpoints are matched against it, and it
 * moves on only at the end of afterFrame(). Problems that must fail the run gather in a list of
 * errors rather than stopping it here.
 */
#include "engine/platform/FrameDriver.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/StateDump.h"
#include "engine/platform/Autoplay.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/PadInput.h"
#include "engine/platform/StateDumpFile.h"
#include "engine/platform/TouchInjection.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace sky {

// The options are kept by reference and must outlive the driver. Replaying is decided by the
// option, not by the events, so a replay with no events still counts as one.
FrameDriver::FrameDriver(const RunOptions& options, std::vector<ReplayEvent> replay)
    : _options(options),
      _replay(std::move(replay)),
      _replaying(!options.replay.empty()),
      _screenshotTaken(options.screenshots.size(), false) {}

bool FrameDriver::finished() const {
    // With a limit of 3, frames 0, 1 and 2 run and the counter then stands at 3.
    return (_options.frames && _frame >= *_options.frames) || Director::getInstance()->isEnded();
}

void FrameDriver::beforeFrame() {
    if (TextureCache* textures = Director::getInstance()->getTextureCache()) textures->collectDecoded();
    if (isAutoplayEnabled() && getAutoplayHook()) getAutoplayHook()(_frame);
    // Replayed events go through input() as live ones do, so a replay can itself be recorded.
    for (const ReplayEvent& e : _replay.take(_frame)) input(e);
}

bool FrameDriver::input(ReplayEvent e) {
    // The event is recorded under the frame it really ran in, whatever number it came with.
    e.frame = _frame;
    if (!apply(e)) return false;
    if (_recorder) _recorder->write(e);
    return true;
}

bool FrameDriver::apply(const ReplayEvent& e) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    Application* app = Application::getInstance();
    switch (e.type) {
        case ReplayEvent::Type::Down:
        case ReplayEvent::Type::Move:
        case ReplayEvent::Type::Up: {
            auto phase = e.type == ReplayEvent::Type::Down   ? InjectedTouch::Down
                         : e.type == ReplayEvent::Type::Move ? InjectedTouch::Move
                                                             : InjectedTouch::Up;
            if (injectTouch(phase, e.x, e.y)) return true;
            // Parsed events carry a line number from 1 up, which the message needs.
            if (e.line > 0)
                log(LogPriority::Debug, "host",
                    "replay line %d: touch ignored (outside the design area or no finger down)", e.line);
            return false;
        }
        case ReplayEvent::Type::KeyBack:
            injectBackKey();
            return true;
        case ReplayEvent::Type::KeyDown:
            dispatcher->dispatchKeyPressed(e.code);
            return true;
        case ReplayEvent::Type::KeyUp:
            dispatcher->dispatchKeyReleased(e.code);
            return true;
        case ReplayEvent::Type::PadStick:
            setPadStick(e.x, e.y);
            return true;
        case ReplayEvent::Type::DialogConfirm:
        case ReplayEvent::Type::DialogCancel:
            return _dialog.answer(e.type == ReplayEvent::Type::DialogConfirm);
        case ReplayEvent::Type::Background:
            releaseInjectedTouch();
            if (app) app->applicationDidEnterBackground();
            return true;
        case ReplayEvent::Type::Foreground:
            if (app) app->applicationWillEnterForeground();
            return true;
        case ReplayEvent::Type::AutoPause:
            // The game decides whether a battle is there to pause; without the hook nothing happens.
            HostBridge::callNative(kAutoPauseNative);
            // Counts as having an effect even when the game has no hook, so it is recorded
            // regardless.
            return true;
        case ReplayEvent::Type::Resize:
            if (_resize) _resize(int(e.x), int(e.y));
            return true;
    }
    return false;
}

void FrameDriver::checkpoint() {
    // Counts frames run, not frame numbers: with an interval of 60, the first checkpoints follow
    // frames 59 and 119.
    bool recordDue = _recorder && (_frame + 1) % kCheckInterval == 0;
    bool verifyDue = _nextCheck < _checks.size() && _checks[_nextCheck].frame <= _frame;
    if (!recordDue && !verifyDue) return;
    ReplayCheck now{_frame, gameStateHash(), StateDump::drawCount()};
    if (recordDue) _recorder->write(now);
    while (_nextCheck < _checks.size() && _checks[_nextCheck].frame <= _frame) {
        const ReplayCheck& want = _checks[_nextCheck++];
        // Checks are used up even when they are not compared, after a mismatch or when their frame
        // has passed, so one desync gives one error and not a string of later ones.
        if (_desynced || want.frame != _frame) continue;
        if (want.hash == now.hash && want.draws == now.draws) {
            _lastGoodCheck = _frame;
            continue;
        }
        _desynced = true;
        std::string since = _lastGoodCheck < 0 ? "the start" : "frame " + std::to_string(_lastGoodCheck);
        addError("the replay went another way: its checkpoint after frame " + std::to_string(_frame) +
                 " (line " + std::to_string(want.line) +
                 ") differs, the game state was last the same after " + since + " (random draws " +
                 std::to_string(now.draws) + ", recorded " + std::to_string(want.draws) +
                 (want.hash == now.hash ? "; the state itself matches)" : "; the state differs)"));
    }
}

bool FrameDriver::runFrame(float dt) {
    // Only the change matters: assertions that failed before this frame do not count against it.
    unsigned before = assertionCount();
    auto* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // A stopped frame loop (the app in the background) leaves the last picture on screen.
    _drew = renderer && director->isAnimating();
    if (_drew) {
        // A picture still decoding shows when it is there, except in a frame that is saved.
        renderer->setWaitsForPictures(screenshotDue());
        renderer->setBackFaceCulling(director->isBackFaceCulling());
        renderer->beginFrame(director->getViewportRect(), director->getDesignScale(), director->getWinSize(),
                             Color4B(0, 0, 0, 255));
    }
    director->mainLoop(dt);
    // Uses the flag set before mainLoop(), so beginFrame() and endFrame() stay paired even if the
    // animation stops or starts during the frame.
    if (_drew) renderer->endFrame();
    return assertionCount() == before;
}

bool FrameDriver::screenshotDue() const {
    for (size_t i = 0; i < _options.screenshots.size(); ++i)
        if (_options.screenshots[i].frame == _frame && !_screenshotTaken[i]) return true;
    return false;
}

void FrameDriver::afterFrame(Renderer* renderer) {
    for (size_t i = 0; i < _options.screenshots.size(); ++i) {
        const ScreenshotRequest& shot = _options.screenshots[i];
        if (shot.frame != _frame || _screenshotTaken[i]) continue;
        // Marked before the attempt, so a failed one gives its own error and is not reported again
        // as missed at the end.
        _screenshotTaken[i] = true;
        Image pixels;
        if (!renderer || !renderer->readPixels(pixels))
            addError("screenshot at frame " + std::to_string(_frame) +
                     ": the renderer has no pixels to read");
        else if (!pixels.savePng(shot.path))
            addError("screenshot at frame " + std::to_string(_frame) + ": cannot write '" + shot.path + "'");
    }
    // Needs the counter still at the frame just run.
    checkpoint();
    // "shown" follows "ready" at the first drawn frame that left no picture out.
    if (_options.readyFd && !_shownAll && _drew && renderer && renderer->picturesNotReady() == 0) {
        // When frame 0 is already complete, both lines go out, "ready" first; otherwise frame 0
        // sends "ready" alone and a later frame sends "shown".
        if (_frame == 0) signalReady("ready\n");
        signalReady("shown\n");
        _shownAll = true;
    } else if (_frame == 0 && _options.readyFd) {
        signalReady("ready\n");
    }
    if (_frame == 0) {
        if (TextureCache* textures = Director::getInstance()->getTextureCache()) textures->resumeDecoding();
    }
    ++_frame;
}

void FrameDriver::signalReady(const char* line) {
    // A reader that went away must not end the game with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const size_t length = std::strlen(line);
    ssize_t n = 0;
    // A signal that interrupts the write before a byte went out only means trying again; a short
    // write is reported below, not continued.
    do n = ::write(*_options.readyFd, line, length);
    while (n < 0 && errno == EINTR);
    if (n != ssize_t(length))
        addError("--ready-fd " + std::to_string(*_options.readyFd) +
                 ": cannot write: " + (n < 0 ? std::strerror(errno) : "short write"));
}

void FrameDriver::reportMissedScreenshots() {
    for (size_t i = 0; i < _options.screenshots.size(); ++i)
        if (!_screenshotTaken[i])
            addError("screenshot at frame " + std::to_string(_options.screenshots[i].frame) +
                     " not taken: the run ended after " + std::to_string(_frame) + " frames");
}

}  // namespace sky

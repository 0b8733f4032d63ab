// No window: a software renderer drawing into a surface (or nothing with --no-render), frames of
// exactly 1/60 s, as fast as the machine goes.
#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Host.h"
#include "engine/platform/RunOptions.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/ViewFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

namespace sky {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kIdleFrames = 60;
constexpr size_t kIdleMinBytes = 1u << 20;

class HeadlessHost final : public Host {
public:
    bool open(const RunOptions& options, std::string& error) override {
        // SDL turns batching off when a driver is named; the software renderer needs it on.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        for (const char* driver : {"offscreen", "dummy"}) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
                _sdlStarted = true;
                break;
            }
        }
        if (!_sdlStarted)
            log(LogPriority::Info, "host", "no SDL video driver (%s); drawing without one", SDL_GetError());
        // After SDL's start, which takes them too and would only queue an event nobody reads.
        _stopSignals = std::make_unique<StopSignals>();

        _size = Size(options.windowWidth > 0 ? float(options.windowWidth) : 640.0f,
                     options.windowHeight > 0 ? float(options.windowHeight) : 960.0f);
        auto* director = Director::getInstance();
        auto* view = new FixedView(_size);
        director->setView(view);
        view->release();
        director->setFrameSize(_size.width, _size.height);
        // The headless surface is fixed; a view the game asks for gets the same size.
        Size size = _size;
        setViewFactory([size](const ViewRequest&) -> View* { return new FixedView(size); });

        if (!options.noRender) {
            _renderer = SdlRenderer::createOffscreen(int(_size.width), int(_size.height));
            if (!_renderer) {
                error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
                return false;
            }
            director->setRenderer(_renderer.get());
        }
        // Nothing drawn needs only the pictures' sizes, read from their headers; the software
        // renderer decodes each picture straight into its texture when it is first drawn, where
        // decoding ahead would hold a second copy of every picture (and of those never drawn).
        TextureCache::getInstance()->setDecodeOnDemand(true);
        // A long run goes through many scenes: a big picture a second undrawn (the loading
        // picture, the menu's atlas in a battle) goes back to its file until drawn again.
        if (_renderer) TextureCache::getInstance()->setReleaseIdle(kIdleFrames, kIdleMinBytes);
        if (!options.realAudio)
            AudioEngine::getInstance()->useRecordingBackend();
        else
            AudioEngine::getInstance()->useSdlBackend();
        return true;
    }

    void ensureView() override {}

    void loop(FrameDriver& driver) override {
        driver.setResizeHandler([this](int w, int h) { resize(w, h); });
        while (!driver.finished()) {
            if (int signal = StopSignals::caught()) {
                log(LogPriority::Info, "host", "%s: the run stops after %d frames", StopSignals::name(signal),
                    driver.frame());
                break;
            }
            driver.beforeFrame();
            bool clean = driver.runFrame(kFrameTime);
            driver.afterFrame(_renderer.get());
            if (_renderer) TextureCache::getInstance()->releaseIdle();
            if (!clean) {
                driver.addError("an engine assertion failed in frame " + std::to_string(driver.frame() - 1) +
                                " (see the log above); the run stops");
                break;
            }
        }
    }

    void close() override {
        setViewFactory(nullptr);
        _renderer.reset();
        _stopSignals.reset();
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _sdlStarted = false;
    }

private:
    // A recorded window resize: the surface takes the new size, as the window did.
    void resize(int w, int h) {
        _size = Size(float(w), float(h));
        auto* director = Director::getInstance();
        if (auto* view = dynamic_cast<FixedView*>(director->getView())) view->setFrameSize(_size);
        director->setFrameSize(_size.width, _size.height);
        if (!_renderer) return;
        if (auto bigger = SdlRenderer::createOffscreen(w, h)) {
            director->setRenderer(bigger.get());
            _renderer = std::move(bigger);
        } else {
            log(LogPriority::Warn, "host", "cannot draw at %d x %d (%s); the frames keep their size", w, h,
                SDL_GetError());
        }
    }

    Size _size;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _sdlStarted = false;
    std::unique_ptr<StopSignals> _stopSignals;
};

}  // namespace

std::unique_ptr<Host> makeHeadlessHost() { return std::make_unique<HeadlessHost>(); }

}  // namespace sky

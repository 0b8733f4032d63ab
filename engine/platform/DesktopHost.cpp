// The desktop window: SDL window and renderer, the mouse as one finger, the back key, the exit
// dialog as a message box, background and foreground on minimise and focus, 60 fps pacing.
#include <SDL.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Host.h"
#include "engine/platform/Replay.h"
#include "engine/platform/RunOptions.h"
#include "engine/platform/TouchInjection.h"
#include "engine/platform/ViewFactory.h"
#include "engine/platform/WindowIcon.h"
#include "engine/platform/WindowLifecycle.h"
#include "engine/render/SdlRenderer.h"

namespace sky {
namespace {

class DesktopHost;

// The window as the director sees it; the host owns the SDL objects.
class WindowView final : public View {
public:
    explicit WindowView(DesktopHost& host) : host_(host) {}
    Size getFrameSize() const override;
    void end() override { Director::getInstance()->end(); }

private:
    DesktopHost& host_;
};

class DesktopHost final : public Host {
public:
    bool open(const RunOptions& options, std::string& error) override
    {
        options_ = &options;
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                    "; use --headless to run without one";
            return false;
        }
        sdlStarted_ = true;
        setViewFactory([this](const ViewRequest& request) { return openWindow(request); });
        AudioEngine::getInstance()->useSdlBackend();
        if (!options.record.empty() && !recorder_.open(options.record)) {
            error = "cannot create the record file '" + options.record + "'";
            return false;
        }
        return true;
    }

    void ensureView() override
    {
        if (!Director::getInstance()->getView())
            Director::getInstance()->setView(View::createWithRect("Skyrend", Rect(0, 0, 533, 800), 1.0f));
        if (!window_)
            if (View* view = openWindow(ViewRequest{"Skyrend", Rect(0, 0, 533, 800), 1.0f}))
                view->release();
    }

    void loop(FrameDriver& driver) override
    {
        auto* director = Director::getInstance();
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        while (!driver.finished() && !quit_) {
            pollEvents(driver.frame());
            if (quit_)
                break;
            driver.beforeFrame();
            // A window shrunk to nothing draws nothing; the game goes on.
            bool visible = updateFrameSize();
            director->setRenderer(visible && renderer_ ? renderer_.get() : nullptr);
            float interval = float(director->getAnimationInterval());
            if (!driver.runFrame(interval))
                log(LogPriority::Error, "host", "an engine assertion failed in frame %d", driver.frame());
            driver.afterFrame(director->getRenderer());
            if (driver.drewLastFrame())
                renderer_->present();
            if (driver.dialog().isPending())
                askExit(driver);
            pace(next, frequency, interval);
        }
    }

    void close() override
    {
        setViewFactory(nullptr);
        recorder_.close();
        renderer_.reset();
        if (sdlRenderer_)
            SDL_DestroyRenderer(sdlRenderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        sdlRenderer_ = nullptr;
        window_ = nullptr;
        if (sdlStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }

    Size drawableSize() const
    {
        int w = 0, h = 0;
        if (sdlRenderer_)
            SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        return Size(float(w), float(h));
    }

private:
    View* openWindow(const ViewRequest& request)
    {
        if (window_)
            return new WindowView(*this);  // one window per process; a second view shares it
        int w = options_->windowWidth > 0 ? options_->windowWidth : int(std::lround(request.rect.size.width * request.zoom));
        int h = options_->windowHeight > 0 ? options_->windowHeight
                                           : int(std::lround(request.rect.size.height * request.zoom));
        window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 1),
                                   std::max(h, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) {
            log(LogPriority::Error, "host", "cannot create the window: %s", SDL_GetError());
            quit_ = true;
            return nullptr;
        }
        applyWindowIcon(window_);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) {
            log(LogPriority::Info, "host", "no accelerated renderer (%s); drawing in software", SDL_GetError());
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdlRenderer_) {
            log(LogPriority::Error, "host", "cannot create a renderer: %s", SDL_GetError());
            quit_ = true;
            return new WindowView(*this);
        }
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
        updateFrameSize();
        Director::getInstance()->setRenderer(renderer_.get());
        return new WindowView(*this);
    }

    // Feeds the drawable size to the director; false while it is 0 x 0 (minimised, shrunk).
    bool updateFrameSize()
    {
        Size size = drawableSize();
        if (size.width < 1 || size.height < 1)
            return false;
        auto* director = Director::getInstance();
        if (director->getFrameSize() != size)
            director->setFrameSize(size.width, size.height);
        return true;
    }

    void pollEvents(int frame)
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    touch(frame, e.type == SDL_MOUSEBUTTONDOWN ? InjectedTouch::Down : InjectedTouch::Up, e.button.x,
                          e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK)
                    touch(frame, InjectedTouch::Move, e.motion.x, e.motion.y);
                break;
            case SDL_KEYDOWN: keyDown(e.key); break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    record({frame, ReplayEvent::Type::KeyBack});
                    injectBackKey();
                }
                break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_APP_WILLENTERBACKGROUND: apply(lifecycle_.systemBackground(true)); break;
            case SDL_APP_DIDENTERFOREGROUND: apply(lifecycle_.systemBackground(false)); break;
            default: break;  // SDL finger events: a second finger is ignored, the first arrives as the mouse
            }
        }
    }

    void touch(int frame, InjectedTouch phase, int windowX, int windowY)
    {
        // Mouse positions are in window points; the director works in drawable pixels (HiDPI).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size drawable = drawableSize();
        if (ww < 1 || wh < 1 || drawable.width < 1 || drawable.height < 1)
            return;
        Vec2 pixel(windowX * drawable.width / ww, windowY * drawable.height / wh);
        Vec2 design = Director::getInstance()->convertPixelToDesign(pixel);
        if (!injectTouch(phase, design.x, design.y))
            return;
        auto type = phase == InjectedTouch::Down ? ReplayEvent::Type::Down
                    : phase == InjectedTouch::Move ? ReplayEvent::Type::Move
                                                   : ReplayEvent::Type::Up;
        record({frame, type, design.x, design.y});
    }

    void keyDown(const SDL_KeyboardEvent& key)
    {
        if (key.repeat)
            return;
        bool altEnter = (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
        if (key.keysym.sym == SDLK_F11 || altEnter) {
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                log(LogPriority::Warn, "host", "cannot switch fullscreen: %s", SDL_GetError());
        }
    }

    void windowEvent(const SDL_WindowEvent& w)
    {
        switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED: apply(lifecycle_.minimized()); break;
        case SDL_WINDOWEVENT_RESTORED: apply(lifecycle_.restored()); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: apply(lifecycle_.focusLost()); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: apply(lifecycle_.focusGained()); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
        default: break;
        }
    }

    void apply(WindowLifecycle::Change change)
    {
        auto* app = Application::getInstance();
        if (change == WindowLifecycle::Change::EnterBackground) {
            releaseInjectedTouch();
            if (app)
                app->applicationDidEnterBackground();
        } else if (change == WindowLifecycle::Change::EnterForeground && app) {
            app->applicationWillEnterForeground();
        }
    }

    void askExit(FrameDriver& driver)
    {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Stay"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Leave"},
        };
        SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window_, "Skyrend", "Leave the game?", 2, buttons, nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            log(LogPriority::Warn, "host", "cannot show the exit dialog (%s); the game goes on", SDL_GetError());
            pressed = 0;
        }
        bool leave = pressed == 1;
        record({driver.frame(), leave ? ReplayEvent::Type::DialogConfirm : ReplayEvent::Type::DialogCancel});
        driver.dialog().answer(leave);
    }

    void record(const ReplayEvent& e) { recorder_.write(e); }

    static void pace(Uint64& next, Uint64 frequency, float interval)
    {
        Uint64 step = Uint64(double(frequency) * (interval > 0 ? interval : 1.0 / 60.0));
        next += step;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
            SDL_Delay(Uint32((next - now) * 1000 / frequency));
        else if (now > next + step)
            next = now;  // fell behind (a dialog, a breakpoint): start afresh, do not rush
    }

    const RunOptions* options_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    ReplayWriter recorder_;
    bool sdlStarted_ = false;
    bool quit_ = false;
    WindowLifecycle lifecycle_;
};

Size WindowView::getFrameSize() const { return host_.drawableSize(); }

}  // namespace

std::unique_ptr<Host> makeDesktopHost() { return std::make_unique<DesktopHost>(); }

}  // namespace sky

// The desktop window: SDL window and renderer, the mouse as one finger, keys and game pads, the
// back key, the exit dialog as a message box, background and foreground on minimise and focus
// (coming back pauses a battle), a window that fits the screen and is remembered, 60 fps pacing.
// While a replay runs, the window shows it: the player's own input is not used.
#include <SDL.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/DesktopSettings.h"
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
    bool open(const RunOptions& options, std::string& error) override {
        options_ = &options;
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                    "; use --headless to run without one";
            return false;
        }
        sdlStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            padsStarted_ = true;
        else
            log(LogPriority::Info, "host", "no game pads (%s)", SDL_GetError());
        replaying_ = !options.replay.empty();
        settingsPath_ = desktopSettingsPath();
        if (!settingsPath_.empty()) settings_ = loadDesktopSettings(settingsPath_);
        setViewFactory([this](const ViewRequest& request) { return openWindow(request); });
        AudioEngine::getInstance()->useSdlBackend();
        return true;
    }

    void ensureView() override {
        if (!Director::getInstance()->getView())
            Director::getInstance()->setView(View::createWithRect("Skyrend", Rect(0, 0, 533, 800), 1.0f));
        if (!window_)
            if (View* view = openWindow(ViewRequest{"Skyrend", Rect(0, 0, 533, 800), 1.0f})) view->release();
    }

    void loop(FrameDriver& driver) override {
        auto* director = Director::getInstance();
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        driver.setResizeHandler([this](int w, int h) {
            if (replaying_ && window_) SDL_SetWindowSize(window_, w, h);
        });
        while (!driver.finished() && !quit_) {
            pollEvents(driver);
            if (quit_) break;
            driver.beforeFrame();
            // A window shrunk to nothing draws nothing; the game goes on.
            bool visible = updateFrameSize();
            director->setRenderer(visible && renderer_ ? renderer_.get() : nullptr);
            float interval = float(director->getAnimationInterval());
            if (!driver.runFrame(interval))
                log(LogPriority::Error, "host", "an engine assertion failed in frame %d", driver.frame());
            driver.afterFrame(director->getRenderer());
            if (driver.drewLastFrame()) renderer_->present();
            // A replay answers the dialog with its own lines.
            if (driver.dialog().isPending() && !replaying_) askExit(driver);
            pace(next, frequency, interval);
        }
    }

    void close() override {
        setViewFactory(nullptr);
        saveSettings();
        input_.closePads();
        if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsStarted_ = false;
        renderer_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        sdlRenderer_ = nullptr;
        window_ = nullptr;
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }

    Size drawableSize() const {
        int w = 0, h = 0;
        if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        return Size(float(w), float(h));
    }

private:
    View* openWindow(const ViewRequest& request) {
        if (window_) return new WindowView(*this);  // one window per process; a second view shares it
        bool sized = options_->windowWidth > 0;
        int w = sized ? options_->windowWidth : int(std::lround(request.rect.size.width * request.zoom));
        int h = sized ? options_->windowHeight : int(std::lround(request.rect.size.height * request.zoom));
        // Placed before it is shown (a window on screen may be moved only by a window manager):
        // created at the size asked for, then shrunk when the screen is smaller.
        WindowRect place = placeOnDisplay(w, h, sized);
        bool system = place.x == -1 && place.y == -1;
        window_ = SDL_CreateWindow(request.title.c_str(), system ? SDL_WINDOWPOS_CENTERED : place.x,
                                   system ? SDL_WINDOWPOS_CENTERED : place.y, std::max(w, 1), std::max(h, 1),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) {
            log(LogPriority::Error, "host", "cannot create the window: %s", SDL_GetError());
            quit_ = true;
            return nullptr;
        }
        applyWindowIcon(window_);
        if (place.w != w || place.h != h) SDL_SetWindowSize(window_, place.w, place.h);
        if (settings_.fullscreen && !sized) toggleFullscreen();
        SDL_ShowWindow(window_);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) {
            log(LogPriority::Info, "host", "no accelerated renderer (%s); drawing in software",
                SDL_GetError());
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

    // The window as asked for may not fit a small screen; an earlier run's place comes back.
    WindowRect placeOnDisplay(int w, int h, bool sizeFromCommandLine) {
        std::optional<WindowRect> usable;
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
            usable = WindowRect{bounds.x, bounds.y, bounds.w, bounds.h};
        else
            log(LogPriority::Info, "host", "no display bounds (%s); the window keeps its size",
                SDL_GetError());
        WindowRect place = placeWindow(w, h, usable, settings_, sizeFromCommandLine);
        log(LogPriority::Debug, "host", "window at %d, %d, %d x %d", place.x, place.y, place.w, place.h);
        return place;
    }

    void toggleFullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!full) rememberWindow();
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log(LogPriority::Warn, "host", "cannot switch fullscreen: %s", SDL_GetError());
    }

    // The windowed size and place, kept while fullscreen so the next run can go back to them.
    void rememberWindow() {
        if (!window_ ||
            (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)))
            return;
        WindowRect r;
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.w, &r.h);
        if (r.w > 0 && r.h > 0) settings_.window = r;
    }

    void saveSettings() {
        // A replay or a --window run shows someone else's window: nothing to remember.
        if (!window_ || replaying_ || options_->windowWidth > 0 || settingsPath_.empty()) return;
        rememberWindow();
        settings_.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        saveDesktopSettings(settingsPath_, settings_);
    }

    // Feeds the drawable size to the director; false while it is 0 x 0 (minimised, shrunk).
    bool updateFrameSize() {
        Size size = drawableSize();
        if (size.width < 1 || size.height < 1) return false;
        auto* director = Director::getInstance();
        if (director->getFrameSize() != size) director->setFrameSize(size.width, size.height);
        return true;
    }

    void pollEvents(FrameDriver& driver) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        touch(driver, e.type == SDL_MOUSEBUTTONDOWN ? InjectedTouch::Down : InjectedTouch::Up,
                              e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK)
                        touch(driver, InjectedTouch::Move, e.motion.x, e.motion.y);
                    break;
                case SDL_WINDOWEVENT:
                    windowEvent(driver, e.window);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    apply(driver, lifecycle_.systemBackground(true));
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    apply(driver, lifecycle_.systemBackground(false));
                    break;
                default: {
                    // Keys and pads; SDL finger events fall through here too and are ignored (the
                    // first finger arrives as the mouse).
                    DesktopInput::Result in = input_.translate(e);
                    if (in.toggleFullscreen) toggleFullscreen();
                    for (const ReplayEvent& event : in.events) live(driver, event);
                    if (in.padLost && Director::getInstance()->isAnimating()) autoPause(driver);
                    break;
                }
            }
        }
    }

    // The player's own input, unless a replay is playing.
    void live(FrameDriver& driver, const ReplayEvent& e) {
        if (!replaying_) driver.input(e);
    }

    void autoPause(FrameDriver& driver) {
        if (settings_.pauseOnFocusLoss) live(driver, ReplayEvent{0, ReplayEvent::Type::AutoPause});
    }

    void touch(FrameDriver& driver, InjectedTouch phase, int windowX, int windowY) {
        if (replaying_) return;
        // Mouse positions are in window points; the director works in drawable pixels (HiDPI).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size drawable = drawableSize();
        if (ww < 1 || wh < 1 || drawable.width < 1 || drawable.height < 1) return;
        Vec2 pixel(windowX * drawable.width / ww, windowY * drawable.height / wh);
        Vec2 design = Director::getInstance()->convertPixelToDesign(pixel);
        auto type = phase == InjectedTouch::Down   ? ReplayEvent::Type::Down
                    : phase == InjectedTouch::Move ? ReplayEvent::Type::Move
                                                   : ReplayEvent::Type::Up;
        driver.input({0, type, design.x, design.y});
    }

    void windowEvent(FrameDriver& driver, const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                apply(driver, lifecycle_.minimized());
                break;
            case SDL_WINDOWEVENT_RESTORED:
                apply(driver, lifecycle_.restored());
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                apply(driver, lifecycle_.focusLost());
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                apply(driver, lifecycle_.focusGained());
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                updateFrameSize();
                if (w.data1 > 0 && w.data2 > 0)
                    live(driver, ReplayEvent{0, ReplayEvent::Type::Resize, float(w.data1), float(w.data2)});
                break;
            default:
                break;
        }
    }

    // Frozen while away; coming back to a battle finds it paused (the game decides, after the
    // foreground hook and before the next frame).
    void apply(FrameDriver& driver, WindowLifecycle::Change change) {
        if (change == WindowLifecycle::Change::EnterBackground) {
            for (const ReplayEvent& e : input_.releaseAll()) live(driver, e);
            live(driver, ReplayEvent{0, ReplayEvent::Type::Background});
        } else if (change == WindowLifecycle::Change::EnterForeground) {
            live(driver, ReplayEvent{0, ReplayEvent::Type::Foreground});
            autoPause(driver);
        }
    }

    void askExit(FrameDriver& driver) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Stay"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Leave"},
        };
        SDL_MessageBoxData box{
            SDL_MESSAGEBOX_INFORMATION, window_, "Skyrend", "Leave the game?", 2, buttons, nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            log(LogPriority::Warn, "host", "cannot show the exit dialog (%s); the game goes on",
                SDL_GetError());
            pressed = 0;
        }
        bool leave = pressed == 1;
        driver.input({0, leave ? ReplayEvent::Type::DialogConfirm : ReplayEvent::Type::DialogCancel});
    }

    static void pace(Uint64& next, Uint64 frequency, float interval) {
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
    DesktopInput input_;
    DesktopSettings settings_;
    std::string settingsPath_;
    bool replaying_ = false;
    bool sdlStarted_ = false;
    bool padsStarted_ = false;
    bool quit_ = false;
    WindowLifecycle lifecycle_;
};

Size WindowView::getFrameSize() const { return host_.drawableSize(); }

}  // namespace

std::unique_ptr<Host> makeDesktopHost() { return std::make_unique<DesktopHost>(); }

}  // namespace sky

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
    explicit WindowView(DesktopHost& host) : _host(host) {}
    Size getFrameSize() const override;
    void end() override { Director::getInstance()->end(); }

private:
    DesktopHost& _host;
};

class DesktopHost final : public Host {
public:
    bool open(const RunOptions& options, std::string& error) override {
        _options = &options;
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                    "; use --headless to run without one";
            return false;
        }
        _sdlStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            _padsStarted = true;
        else
            log(LogPriority::Info, "host", "no game pads (%s)", SDL_GetError());
        _replaying = !options.replay.empty();
        _settingsPath = desktopSettingsPath();
        if (!_settingsPath.empty()) _settings = loadDesktopSettings(_settingsPath);
        setViewFactory([this](const ViewRequest& request) { return openWindow(request); });
        AudioEngine::getInstance()->useSdlBackend();
        return true;
    }

    void ensureView() override {
        if (!Director::getInstance()->getView())
            Director::getInstance()->setView(View::createWithRect("Skyrend", Rect(0, 0, 533, 800), 1.0f));
        if (!_window)
            if (View* view = openWindow(ViewRequest{"Skyrend", Rect(0, 0, 533, 800), 1.0f})) view->release();
    }

    void loop(FrameDriver& driver) override {
        auto* director = Director::getInstance();
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        driver.setResizeHandler([this](int w, int h) {
            if (_replaying && _window) SDL_SetWindowSize(_window, w, h);
        });
        while (!driver.finished() && !_quit) {
            pollEvents(driver);
            if (_quit) break;
            driver.beforeFrame();
            // A window shrunk to nothing draws nothing; the game goes on.
            bool visible = updateFrameSize();
            director->setRenderer(visible && _renderer ? _renderer.get() : nullptr);
            float interval = float(director->getAnimationInterval());
            if (!driver.runFrame(interval))
                log(LogPriority::Error, "host", "an engine assertion failed in frame %d", driver.frame());
            driver.afterFrame(director->getRenderer());
            if (driver.drewLastFrame()) _renderer->present();
            // A replay answers the dialog with its own lines.
            if (driver.dialog().isPending() && !_replaying) askExit(driver);
            pace(next, frequency, interval);
        }
    }

    void close() override {
        setViewFactory(nullptr);
        saveSettings();
        _input.closePads();
        if (_padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        _padsStarted = false;
        _renderer.reset();
        if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
        if (_window) SDL_DestroyWindow(_window);
        _sdlRenderer = nullptr;
        _window = nullptr;
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _sdlStarted = false;
    }

    Size drawableSize() const {
        int w = 0, h = 0;
        if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
        return Size(float(w), float(h));
    }

private:
    View* openWindow(const ViewRequest& request) {
        if (_window) return new WindowView(*this);  // one window per process; a second view shares it
        bool sized = _options->windowWidth > 0;
        int w = sized ? _options->windowWidth : int(std::lround(request.rect.size.width * request.zoom));
        int h = sized ? _options->windowHeight : int(std::lround(request.rect.size.height * request.zoom));
        // Placed before it is shown (a window on screen may be moved only by a window manager):
        // created at the size asked for, then shrunk when the screen is smaller.
        WindowRect place = placeOnDisplay(w, h, sized);
        bool system = place.x == -1 && place.y == -1;
        _window = SDL_CreateWindow(request.title.c_str(), system ? SDL_WINDOWPOS_CENTERED : place.x,
                                   system ? SDL_WINDOWPOS_CENTERED : place.y, std::max(w, 1), std::max(h, 1),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!_window) {
            log(LogPriority::Error, "host", "cannot create the window: %s", SDL_GetError());
            _quit = true;
            return nullptr;
        }
        applyWindowIcon(_window);
        if (place.w != w || place.h != h) SDL_SetWindowSize(_window, place.w, place.h);
        if (_settings.fullscreen && !sized) toggleFullscreen();
        SDL_ShowWindow(_window);
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_sdlRenderer) {
            log(LogPriority::Info, "host", "no accelerated renderer (%s); drawing in software",
                SDL_GetError());
            _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!_sdlRenderer) {
            log(LogPriority::Error, "host", "cannot create a renderer: %s", SDL_GetError());
            _quit = true;
            return new WindowView(*this);
        }
        _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
        updateFrameSize();
        Director::getInstance()->setRenderer(_renderer.get());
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
        WindowRect place = placeWindow(w, h, usable, _settings, sizeFromCommandLine);
        log(LogPriority::Debug, "host", "window at %d, %d, %d x %d", place.x, place.y, place.w, place.h);
        return place;
    }

    void toggleFullscreen() {
        bool full = SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!full) rememberWindow();
        if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log(LogPriority::Warn, "host", "cannot switch fullscreen: %s", SDL_GetError());
    }

    // The windowed size and place, kept while fullscreen so the next run can go back to them.
    void rememberWindow() {
        if (!_window ||
            (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)))
            return;
        WindowRect r;
        SDL_GetWindowPosition(_window, &r.x, &r.y);
        SDL_GetWindowSize(_window, &r.w, &r.h);
        if (r.w > 0 && r.h > 0) _settings.window = r;
    }

    void saveSettings() {
        // A replay or a --window run shows someone else's window: nothing to remember.
        if (!_window || _replaying || _options->windowWidth > 0 || _settingsPath.empty()) return;
        rememberWindow();
        _settings.fullscreen = SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        saveDesktopSettings(_settingsPath, _settings);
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
                    _quit = true;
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
                    apply(driver, _lifecycle.systemBackground(true));
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    apply(driver, _lifecycle.systemBackground(false));
                    break;
                default: {
                    // Keys and pads; SDL finger events fall through here too and are ignored (the
                    // first finger arrives as the mouse).
                    DesktopInput::Result in = _input.translate(e);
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
        if (!_replaying) driver.input(e);
    }

    void autoPause(FrameDriver& driver) {
        if (_settings.pauseOnFocusLoss) live(driver, ReplayEvent{0, ReplayEvent::Type::AutoPause});
    }

    void touch(FrameDriver& driver, InjectedTouch phase, int windowX, int windowY) {
        if (_replaying) return;
        // Mouse positions are in window points; the director works in drawable pixels (HiDPI).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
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
                apply(driver, _lifecycle.minimized());
                break;
            case SDL_WINDOWEVENT_RESTORED:
                apply(driver, _lifecycle.restored());
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                apply(driver, _lifecycle.focusLost());
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                apply(driver, _lifecycle.focusGained());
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
            for (const ReplayEvent& e : _input.releaseAll()) live(driver, e);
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
            SDL_MESSAGEBOX_INFORMATION, _window, "Skyrend", "Leave the game?", 2, buttons, nullptr};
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

    const RunOptions* _options = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    DesktopInput _input;
    DesktopSettings _settings;
    std::string _settingsPath;
    bool _replaying = false;
    bool _sdlStarted = false;
    bool _padsStarted = false;
    bool _quit = false;
    WindowLifecycle _lifecycle;
};

Size WindowView::getFrameSize() const { return _host.drawableSize(); }

}  // namespace

std::unique_ptr<Host> makeDesktopHost() { return std::make_unique<DesktopHost>(); }

}  // namespace sky

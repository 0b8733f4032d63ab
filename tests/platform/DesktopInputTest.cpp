// SDL's keyboard and game-controller events as the desktop host hands them to the game.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/PadInput.h"

namespace {

using sky::DesktopInput;
using sky::KeyCode;
using sky::ReplayEvent;

std::string lines(const std::vector<ReplayEvent>& events) {
    std::string out;
    for (const ReplayEvent& e : events) out += sky::formatReplayEvent(e) + "\n";
    return out;
}

// The event starts zeroed, so whatever a caller leaves out reads as 0: no modifier held and not an
// auto-repeat. SDL sets `repeat` to non-zero on the extra key-downs it sends while a key stays
// held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Ten events go in and five lines come out. The repeated Left, the Alt+Enter press, the Return
// release after it and F1 give no line, and Escape's press and release together give a single "key
// back". The keypad's Enter arrives as the same "enter" as the main one.
TEST(DesktopInput, KeysBecomeEngineKeysOnceWhileHeldAndAltEnterStaysFullscreen) {
    DesktopInput input;
    std::vector<ReplayEvent> got;
    bool fullscreen = false;
    for (const SDL_Event& e :
         {keyEvent(SDL_KEYDOWN, SDLK_LEFT), keyEvent(SDL_KEYDOWN, SDLK_LEFT, 0, 1),
          keyEvent(SDL_KEYDOWN, SDLK_p), keyEvent(SDL_KEYUP, SDLK_p),
          keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), keyEvent(SDL_KEYUP, SDLK_RETURN),
          keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), keyEvent(SDL_KEYDOWN, SDLK_F1),
          keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_ESCAPE)}) {
        DesktopInput::Result r = input.translate(e);
        // Gathered with |= because the flag comes with one event's result, and the results after
        // it must not wipe it out.
        fullscreen |= r.toggleFullscreen;
        got.insert(got.end(), r.events.begin(), r.events.end());
    }
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(lines(got), "0 key down left\n0 key down p\n0 key up p\n0 key down enter\n0 key back\n");
    // Losing focus lets go of what is still held.
    EXPECT_EQ(lines(input.releaseAll()), "0 key up left\n0 key up enter\n");
    // The first call forgot the held keys, so a second loss of focus must not send their releases
    // again.
    EXPECT_TRUE(input.releaseAll().empty());
}

// A pad plugged in through SDL's virtual joystick.
class VirtualPad : public testing::Test {
protected:
    void SetUp() override {
        // A test process has no focused window, and SDL drops joystick input for an unfocused
        // program unless this hint is set.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Sized by the game-controller enums, so the test can use the SDL_CONTROLLER_* constants
        // directly as virtual axis and button indexes.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
    }
    // The order matters: the pad is closed before its device goes, and pump() drains the removal
    // event while SDL is still running. The stick is reset last of the input state because it is
    // global and would carry over into the next test.
    void TearDown() override {
        input_.closePads();
        // The index is -1 when attaching failed or when the test has already unplugged the pad
        // itself.
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        pump();
        sky::setPadStick(0, 0);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Everything SDL has to say, translated.
    std::string pump() {
        std::vector<ReplayEvent> got;
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) {
            DesktopInput::Result r = input_.translate(e);
            // Sticky across pumps, so a test can ask after the fact whether any event reported a
            // lost pad.
            lost_ |= r.padLost;
            got.insert(got.end(), r.events.begin(), r.events.end());
        }
        return lines(got);
    }

    // SDL finds a joystick by instance id only once it has been opened, so this gives null until a
    // pump() has let `input_` open the pad.
    SDL_Joystick* joystick() const {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    }

    DesktopInput input_;
    int device_ = -1;
    bool lost_ = false;
};

TEST_F(VirtualPad, ButtonsAndTheStickArriveAndUnpluggingLetsGoOfThem) {
    // Delivers the device-added event queued by SetUp; translating it is what opens the pad.
    pump();
    ASSERT_EQ(input_.openPads(), 1u) << "opened when plugged in";
    SDL_Joystick* pad = joystick();
    ASSERT_NE(pad, nullptr);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    EXPECT_EQ(pump(), "0 pad down a\n0 pad down left\n");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(pump(), "0 pad up a\n0 pad down start\n");

    // A resting hand inside the dead zone says nothing; past it the stick grows from 0.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 6000);
    EXPECT_EQ(pump(), "");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    // Both axes at full tilt would make a vector of length 1.41. It is cut back to length 1, so
    // each part becomes 1 / 1.41 = 0.71, and SDL's negative y comes out as positive, meaning up.
    std::string moved = pump();
    EXPECT_NE(moved.find("pad stick 0.71 0.71"), std::string::npos) << moved;

    SDL_JoystickDetachVirtual(device_);
    // Keeps TearDown from detaching the same device a second time.
    device_ = -1;
    std::string gone = pump();
    EXPECT_TRUE(lost_);
    EXPECT_EQ(input_.openPads(), 0u);
    EXPECT_NE(gone.find("pad up left"), std::string::npos) << gone;
    EXPECT_NE(gone.find("pad up start"), std::string::npos) << gone;
    EXPECT_NE(gone.find("pad stick 0 0"), std::string::npos) << gone;
}

// 8000 is still inside the dead zone on either axis. Beyond it the ramp starts again from 0: 20000
// is 0.61 of 32767, yet the expected value is 0.48. The y sign flips, so a raw 32767 gives -1.
TEST(PadStick, TheDeadZoneAndTheRampBeyondIt) {
    struct Case {
        int x, y;
        float wantX, wantY;
    } cases[] = {
        {0, 0, 0, 0},       {8000, 0, 0, 0},   {0, -8000, 0, 0},     {32767, 0, 1, 0},
        {-32768, 0, -1, 0}, {0, 32767, 0, -1}, {20000, 0, 0.48f, 0},
    };
    for (const Case& c : cases) {
        sky::Vec2 v = sky::stickFromAxes(c.x, c.y);
        EXPECT_NEAR(v.x, c.wantX, 0.006f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.wantY, 0.006f) << c.x << "," << c.y;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/WindowLifecycle.h"

namespace {

using sky::WindowLifecycle;
using Change = sky::WindowLifecycle::Change;
using Event = std::function<Change(WindowLifecycle&)>;

const Event minimize = [](WindowLifecycle& w) { return w.minimized(); };
const Event restore = [](WindowLifecycle& w) { return w.restored(); };
const Event blur = [](WindowLifecycle& w) { return w.focusLost(); };
const Event focus = [](WindowLifecycle& w) { return w.focusGained(); };

TEST(WindowLifecycle, HooksRunOncePerRealChange) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Change> expected;
    };
    const Case cases[] = {
        {"minimise then restore, each with its focus event",
         {blur, minimize, restore, focus},
         {Change::EnterBackground, Change::None, Change::None, Change::EnterForeground}},
        {"focus comes back while still minimised",
         {minimize, blur, focus, restore},
         {Change::EnterBackground, Change::None, Change::None, Change::EnterForeground}},
        {"another window takes focus",
         {blur, blur, focus, focus},
         {Change::EnterBackground, Change::None, Change::EnterForeground, Change::None}},
        {"focus at start changes nothing", {focus, restore}, {Change::None, Change::None}},
    };
    for (const auto& c : cases) {
        WindowLifecycle w;
        std::vector<Change> got;
        for (const auto& e : c.events) got.push_back(e(w));
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_FALSE(w.inBackground()) << c.name;
    }
}

TEST(WindowLifecycle, SystemBackgroundAndWindowEventsAgree) {
    WindowLifecycle w;
    EXPECT_EQ(w.systemBackground(true), Change::EnterBackground);
    EXPECT_EQ(w.minimized(), Change::None);
    EXPECT_EQ(w.systemBackground(false), Change::EnterForeground);
    EXPECT_EQ(w.focusGained(), Change::None);
}

}  // namespace

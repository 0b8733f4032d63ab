/*
 * Checks the two tables through which host and game call each other by name: statics, reached with
 * callStaticVoid, and natives, reached with callNative. A call runs the method before it returns
 * and tells whether one was registered.
 */
#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"

namespace {

using sky::HostBridge;

struct HostBridgeTest : ::testing::Test {
    // The tables are static and would otherwise keep lambdas that refer to a finished test's
    // locals.
    void TearDown() override { HostBridge::reset(); }
};

TEST_F(HostBridgeTest, CallsReportWhetherTheOtherSideHasTheMethod) {
    EXPECT_FALSE(HostBridge::callStaticVoid("showExit"));
    EXPECT_FALSE(HostBridge::callNative("gameExit"));

    int shown = 0, exits = 0;
    HostBridge::registerStatic("showExit", [&] { ++shown; });
    HostBridge::registerNative("gameExit", [&] { ++exits; });
    EXPECT_TRUE(HostBridge::callStaticVoid("showExit"));
    EXPECT_TRUE(HostBridge::callNative("gameExit"));
    EXPECT_FALSE(HostBridge::callNative("showExit")) << "statics and natives are separate tables";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(exits, 1);

    // Registering null removes the entry.
    HostBridge::registerStatic("showExit", nullptr);
    EXPECT_FALSE(HostBridge::hasStatic("showExit"));
    EXPECT_FALSE(HostBridge::callStaticVoid("showExit"));
}

TEST_F(HostBridgeTest, AMethodMayCallAcrossAndReRegisterWhileRunning) {
    int cancelled = 0;
    HostBridge::registerNative("CancleGameExit", [&] { ++cancelled; });
    HostBridge::registerStatic("showExit", [&] {
        EXPECT_TRUE(HostBridge::callNative("CancleGameExit"));
        // The bridge has to keep the running callable alive until it returns, even though its
        // table entry is gone.
        HostBridge::registerStatic("showExit", nullptr);  // replaces the running method
    });
    EXPECT_TRUE(HostBridge::callStaticVoid("showExit"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(HostBridge::callStaticVoid("showExit"));
}

}  // namespace

/*
 * Passes if booting with a default configuration returns without crashing.
 */
#include <gtest/gtest.h>
#include "platform/Platform.h"
TEST(Smoke, Boots) { platform::Engine::boot({}); SUCCEED(); }

/*
 * Checks that RaiseOpenFileLimit lifts a low soft descriptor limit to the number asked for, leaves
 * a higher one alone, and returns the soft limit then in force. The tests first set a known soft
 * limit, then read it back from the kernel.
 */
#include "BeforeToolkit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Puts the soft limit back as it was, whatever a test left.
class OpenFileLimitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved_), 0); }
    void TearDown() override { setrlimit(RLIMIT_NOFILE, &saved_); }

    static rlim_t Soft()
    {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return limit.rlim_cur;
    }

    static void SetSoft(rlim_t soft)
    {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // The hard limit is passed back unchanged: an unprivileged process that lowered it could
        // not raise it again for TearDown.
        limit.rlim_cur = soft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }

    rlimit saved_{};
};

TEST_F(OpenFileLimitTest, RaisesALowSoftLimitTowardsTheWantedOne)
{
    if (saved_.rlim_max < 64) GTEST_SKIP() << "the hard limit here is below 64";
    SetSoft(20);
    EXPECT_EQ(RaiseOpenFileLimit(64), 64);
    EXPECT_EQ(Soft(), 64u);
}

TEST_F(OpenFileLimitTest, NeverLowersAHigherSoftLimit)
{
    if (saved_.rlim_max < 128) GTEST_SKIP() << "the hard limit here is below 128";
    SetSoft(128);
    EXPECT_EQ(RaiseOpenFileLimit(64), 128);
    EXPECT_EQ(Soft(), 128u);
}

}  // namespace

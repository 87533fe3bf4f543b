/*
 * Checks that OpenStandardDescriptors fills closed descriptors among 0, 1 and 2 with /dev/null and
 * leaves open ones alone. The work happens in a forked child, because closing these descriptors in
 * the test process would cut off its own input and output. The child sends its findings through a
 * pipe as a short string, which the parent compares with the row's.
 */
#include "BeforeToolkit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Reads the link under /proc/self/fd to learn what a descriptor is open on; a closed one has no
// link and gives an empty string. readlink adds no terminating zero, so the string is built from
// the length returned.
std::string Target(int descriptor)
{
    std::array<char, 256> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path.data(), path.size() - 1);
    return length < 0 ? std::string() : std::string(path.data(), length);
}

// What a child process finds after closing the descriptors given and calling
// OpenStandardDescriptors(): one letter per descriptor 0, 1, 2 ('n' on
// /dev/null, 'k' kept as it was, '-' closed, '?' anything else), then whether
// the next open() stays off the standard numbers.
std::string AfterClosing(const std::vector<int>& closed)
{
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // The report must not sit on a standard number itself.
        const int out = fcntl(report[1], F_DUPFD, 10);
        close(report[1]);
        // Noted before anything is closed, since 'k' means that the descriptor still leads to the
        // same target afterwards.
        std::array<std::string, 3> before;
        for (int descriptor = 0; descriptor < 3; ++descriptor)
            before[descriptor] = Target(descriptor);
        for (int descriptor : closed) close(descriptor);
        OpenStandardDescriptors();
        std::string found;
        for (int descriptor = 0; descriptor < 3; ++descriptor) {
            const bool wasClosed =
                std::find(closed.begin(), closed.end(), descriptor) != closed.end();
            const std::string now = Target(descriptor);
            // F_GETFD fails on a descriptor that is not open, which makes it a test for closedness
            // without side effects.
            if (fcntl(descriptor, F_GETFD) == -1)
                found += '-';
            else if (wasClosed && now == "/dev/null")
                found += 'n';
            else if (!wasClosed && now == before[descriptor])
                found += 'k';
            else
                found += '?';
        }
        // open() returns the lowest free number, so it gives 3 or more just when 0, 1 and 2 are
        // all in use. A failed open gives -1 and reads as "next taken".
        found += open("/dev/null", O_RDONLY) > STDERR_FILENO ? " next 3+" : " next taken";
        (void)!write(out, found.data(), found.size());
        // _exit skips the exit handlers and the flushing of stdio buffers that the child copied
        // from the test process, and keeps the child from running on into the remaining tests.
        _exit(0);
    }
    // The parent must drop its own copy of the write end: while one is open, read() would wait for
    // more instead of reporting the end once the child has gone.
    close(report[1]);
    std::string said;
    std::array<char, 64> chunk{};
    for (ssize_t n; (n = read(report[0], chunk.data(), chunk.size())) > 0;)
        said.append(chunk.data(), n);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
    const char* expected;
};

class StandardDescriptorsTest : public testing::TestWithParam<ClosedCase> {};

TEST_P(StandardDescriptorsTest, ClosedOnesAreOpenedOnDevNull)
{
    EXPECT_EQ(AfterClosing(GetParam().closed), GetParam().expected);
}

// For {1}, descriptors 0 and 2 keep their targets and 1 lands on /dev/null, giving "knk". A
// descriptor that was left open counts as 'k' even if it was on /dev/null all along.
INSTANTIATE_TEST_SUITE_P(Descriptors, StandardDescriptorsTest,
                         testing::Values(ClosedCase{"none", {}, "kkk next 3+"},
                                         ClosedCase{"input", {0}, "nkk next 3+"},
                                         ClosedCase{"output", {1}, "knk next 3+"},
                                         ClosedCase{"error", {2}, "kkn next 3+"},
                                         ClosedCase{"output_and_error", {1, 2}, "knn next 3+"},
                                         ClosedCase{"all_three", {0, 1, 2}, "nnn next 3+"}),
                         [](const testing::TestParamInfo<ClosedCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace

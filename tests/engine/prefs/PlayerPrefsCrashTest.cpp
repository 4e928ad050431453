// A process killed mid-game: what it committed is in the file, what it did not is not, and the
// file opens as it is.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

// The child: commits a frame's changes, changes more without committing, reports and spins.
[[noreturn]] void RunChild(const fs::path& file, int reportFd) {
    if (!PlayerPrefs::OpenFile(file)) _exit(2);
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "committed");
    PlayerPrefs::SetInt("doomed", 1);
    if (!PlayerPrefs::CommitIfDirty()) _exit(3);
    PlayerPrefs::DeleteKey("doomed");
    if (!PlayerPrefs::CommitIfDirty()) _exit(4);

    PlayerPrefs::SetInt("coins", 999);
    PlayerPrefs::SetString("name", "uncommitted");
    PlayerPrefs::SetInt("late", 1);
    PlayerPrefs::DeleteKey("volume");
    const char ready = 'r';
    if (write(reportFd, &ready, 1) != 1) _exit(5);
    for (;;) pause();
}

TEST_F(PrefsTest, AKilledProcessKeepsExactlyWhatItCommitted) {
    PlayerPrefs::UseMemory();  // the child must not inherit an open connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunChild(StoreFile(), fds[1]);
    }
    close(fds[1]);
    char      ready = 0;
    const int got   = static_cast<int>(read(fds[0], &ready, 1));
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child exited early with status " << WEXITSTATUS(status);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_TRUE(MovedAside(dir_.Path()).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "committed");
    EXPECT_FALSE(PlayerPrefs::HasKey("doomed"));
    EXPECT_FALSE(PlayerPrefs::HasKey("late"));

    // The recovered store goes on working.
    PlayerPrefs::SetInt("coins", 101);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 101);
}

}  // namespace

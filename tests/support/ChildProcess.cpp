/*
 * Runs a child program with posix_spawnp and collects its output until it ends or its time runs
 * out. Standard input comes from /dev/null, and standard output and error go into pipes. Pipe owns
 * the two descriptors of one pipe, opened close-on-exec so that only the dup2 copies reach the
 * child, and closes whatever is still open when it goes. CStrings turns the argument and
 * environment lists into the null-ended arrays posix_spawnp takes. RunChild polls the read ends
 * between non-blocking waitpid calls and, once the child has ended, drains what is left without
 * waiting.
 */
#include "support/ChildProcess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Pipe
{
    int Read = -1;
    int Write = -1;

    bool Open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        Read = fds[0];
        Write = fds[1];
        return true;
    }
    void CloseRead() { CloseOne(Read); }
    void CloseWrite() { CloseOne(Write); }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }

private:
    static void CloseOne(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        // Setting -1 makes a later close do nothing, so the destructor after CloseWrite or
        // CloseRead closes nothing twice.
        fd = -1;
    }
};

// The strings as a null-terminated array of C strings; the byte strings stay alive in `storage`.
std::vector<char*> CStrings(const QStringList& strings, std::vector<std::string>& storage)
{
    storage.clear();
    for (const QString& s : strings)
        storage.push_back(QFile::encodeName(s).toStdString());
    std::vector<char*> pointers;
    for (std::string& s : storage)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildResult RunChild(const ChildRun& run)
{
    ChildResult result;
    Pipe out, err;
    // With MergeErrors the err pipe stays unopened at -1, so its write end is never handed to the
    // child, its read end is skipped by the poll and its CloseWrite does nothing.
    if (!out.Open() || (!run.MergeErrors && !err.Open()))
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, run.MergeErrors ? out.Write : err.Write, STDERR_FILENO);
    const std::string folder = QFile::encodeName(run.WorkingFolder).toStdString();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<std::string> argStorage, envStorage;
    // argv[0] is the program as given, so posix_spawnp looks a bare name up in PATH.
    std::vector<char*> argv = CStrings(QStringList{run.Program} + run.Arguments, argStorage);
    std::vector<char*> envp = CStrings(run.Environment, envStorage);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                       run.Environment.isEmpty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copies of the write ends are closed, so a pipe reaches end of file once every
    // process holding it is gone; otherwise this process's own copy would keep each pipe open.
    out.CloseWrite();
    err.CloseWrite();
    if (spawned != 0)
        return result;
    result.Started = true;

    // Reads both pipes while the child runs. A pipe may stay open after the child has ended, when it
    // handed it on to a child of its own, so the child's end is watched for instead of the pipes' ends;
    // then what is left in the pipes is read without waiting.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(run.TimeoutMs);
    std::string* sinks[2] = {&result.Output, &result.Errors};
    Pipe* pipes[2] = {&out, &err};
    const auto readReady = [&](int waitMs) {
        pollfd fds[2];
        int which[2];
        nfds_t count = 0;
        for (int i = 0; i < 2; ++i)
            if (pipes[i]->Read >= 0) {
                fds[count] = {pipes[i]->Read, POLLIN, 0};
                which[count++] = i;
            }
        // With both pipes closed, the wait still passes in a sleep, so the loop around it does not
        // spin on waitpid.
        if (count == 0) {
            if (waitMs > 0)
                ::usleep(static_cast<useconds_t>(waitMs) * 1000);
            return false;
        }
        if (::poll(fds, count, waitMs) <= 0)
            return false;
        bool readAny = false;
        for (nfds_t k = 0; k < count; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[which[k]]->append(buffer, static_cast<size_t>(n));
                readAny = true;
            } else if (n == 0 || errno != EINTR) {
                pipes[which[k]]->CloseRead();
            }
        }
        return readAny;
    };

    int status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            // Drains with a zero timeout until a round reads nothing, so only what is already in
            // the pipes is taken.
            while (readReady(0)) {
            }
            break;
        }
        // A waitpid failure other than an interrupt returns with Started set, ExitCode -1 and
        // whatever output was read so far.
        if (waited < 0 && errno != EINTR)
            return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            result.TimedOut = true;
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        // Waits at most 20 ms a round, so the child's end is noticed within that time; with 7 ms
        // left, the poll waits 7 ms.
        readReady(static_cast<int>(std::min<long long>(left, 20)));
    }
    // After the SIGKILL of a timeout WIFSIGNALED holds, so a timed-out child also counts as
    // Crashed.
    if (WIFSIGNALED(status))
        result.Crashed = true;
    else if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

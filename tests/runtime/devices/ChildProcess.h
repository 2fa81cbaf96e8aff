/*
 * Starts a program with fork and execvp, keeps its process id so it can poll, wait for and stop
 * it, and gathers what it writes through one non-blocking pipe. The constructor sets up the
 * child's standard streams. wait and output drain the pipe into m_collected, while reap records
 * the exit code and clears m_pid once the child is collected. The destructor terminates and reaps
 * a child that is still running.
 */
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quenvaris::testing {

// A program that a test starts, with fork and exec. (QProcess starts programs through a clone
// that ThreadSanitizer does not see, which leaves it blind to the test's own locks afterwards.)
class ChildProcess
{
public:
    // The argument strings are copied into owned before the fork, so argv points at storage that
    // exists in both processes, and argv ends with the null that execvp needs. O_CLOEXEC closes
    // the original pipe ends when the program starts, leaving only the duplicated descriptors.
    ChildProcess(const QString &program, const QStringList &arguments, bool captureOutput = false,
                 const QString &inputFile = {})
    {
        std::vector<std::string> owned{program.toStdString()};
        for (const QString &argument : arguments)
            owned.push_back(argument.toStdString());
        std::vector<char *> argv;
        for (std::string &s : owned)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string input = inputFile.toStdString();
        int out[2] = {-1, -1};
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        // In the child, stdin reads inputFile or /dev/null, stdout goes to the pipe only when
        // captureOutput is set, and stderr always goes to the pipe; exit code 127 reports a failed
        // exec.
        if (m_pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            const int in = input.empty() ? null : ::open(input.c_str(), O_RDONLY);
            ::dup2(in, 0);
            ::dup2(captureOutput ? out[1] : null, 1);
            ::dup2(out[1], 2);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent keeps only the read end, made non-blocking so that drain returns as soon as
        // the pipe is empty.
        m_out = out[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
    }
    ~ChildProcess()
    {
        terminate();
        if (m_out >= 0)
            ::close(m_out);
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool running()
    {
        reap(WNOHANG);
        return m_pid > 0;
    }
    // The exit code, or -1 when it did not end in time.
    int wait(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (running()) {
            if (clock.elapsed() > timeoutMs)
                return -1;
            drain();
            QThread::msleep(5);
        }
        drain();
        return m_exitCode;
    }
    // Sends SIGTERM first and allows five seconds, then sends SIGKILL and waits for the child with
    // a blocking reap.
    void terminate()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        if (wait(5000) == -1 && m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap(0);
        }
    }
    // Everything it wrote so far.
    QByteArray output()
    {
        drain();
        return m_collected;
    }

private:
    // With WNOHANG this is only a poll. m_pid drops to -1 only when waitpid returns this child,
    // after which running is false and later calls do nothing.
    void reap(int options)
    {
        if (m_pid <= 0)
            return;
        int status = 0;
        if (::waitpid(m_pid, &status, options) == m_pid) {
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            m_pid = -1;
        }
    }
    void drain()
    {
        char buffer[4096];
        ssize_t n;
        while (m_out >= 0 && (n = ::read(m_out, buffer, sizeof buffer)) > 0)
            m_collected.append(buffer, n);
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_exitCode = -1;
    QByteArray m_collected;
};

} // namespace quenvaris::testing

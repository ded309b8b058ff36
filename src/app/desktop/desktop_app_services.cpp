/*
 * Starts one opener process per URL and keeps its pid in children_ until waitpid has collected it.
 * A launch does not wait for the opener to finish, so a failure inside it surfaces in a later poll
 * or waitAll, which pass the exit status to reaped for logging.
 */
#include "desktop/desktop_app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

extern char** environ;

namespace bw::desktop {

DesktopAppServices::~DesktopAppServices() {
    // Do not wait on a browser: finished openers are reaped, the others are left to init.
    for (const Child& c : children_) {
        int status = 0;
        waitpid(c.pid, &status, WNOHANG);
    }
}

void DesktopAppServices::launchUrl(const std::string& url) {
    poll();
    // argv needs writable, null-terminated strings that last through the spawn call.
    std::vector<char> program(opener_.begin(), opener_.end());
    program.push_back('\0');
    std::vector<char> argument(url.begin(), url.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error is the return value, not errno; pid counts only on success, so a failed start adds
    // no child.
    int err = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        log().error("cannot open " + url + ": " + opener_ + ": " + std::strerror(err));
        return;
    }
    children_.push_back({pid, url});
}

void DesktopAppServices::reaped(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // glibc's posix_spawnp reports a missing program as exit status 127 of the child.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        log().error("cannot open " + child.url + ": " + opener_ + " was not found");
    else if (WIFEXITED(status))
        log().error("cannot open " + child.url + ": " + opener_ + " failed (exit status " +
                    std::to_string(WEXITSTATUS(status)) + ")");
    else
        log().error("cannot open " + child.url + ": " + opener_ + " was stopped by a signal");
}

void DesktopAppServices::poll() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = waitpid(children_[i].pid, &status, WNOHANG);
        // 0 means still running. Errors other than EINTR, such as ECHILD, drop the entry unlogged,
        // having no status to report.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (r > 0) reaped(children_[i], status);
        // The next child slides into slot i, so i stays put.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void DesktopAppServices::waitAll() {
    for (const Child& c : children_) {
        int status = 0;
        pid_t r;
        // Without the retry, a signal interrupting this blocking wait would lose the child's
        // status.
        do r = waitpid(c.pid, &status, 0);
        while (r < 0 && errno == EINTR);
        if (r > 0) reaped(c, status);
    }
    children_.clear();
}

}  // namespace bw::desktop

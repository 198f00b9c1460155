#include "support/otherprocess.h"

#include "platform/db.h"

#include <sys/wait.h>
#include <unistd.h>

namespace gildfern::testkit {

bool writeinotherprocess(const QString& path, const QString& key, const QString& script) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 1;
        try {
            db::setcommitnotice(nullptr); // the parent's windows are not this process's
            db::connection c;
            c.open(path, key);
            db::transaction t(c);
            c.script(script);
            t.commit();
            code = 0;
        } catch (...) {
        }
        ::_exit(code);
    }
    if (child < 0) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace gildfern::testkit

#include "platform/keyderiver.h"

#include "platform/filekeys.h"
#include "platform/runend.h"

namespace gildfern::db {

keyderiver::keyderiver() {
    runend::add(this, [this] { stop(); });
}

keyderiver::~keyderiver() {
    runend::remove(this);
    stop();
}

void keyderiver::start(std::vector<QString> paths, QString password) {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    stop_ = false;
    if (!runend::starting()) return;
    thread_ = std::thread([this, paths = std::move(paths), password = std::move(password)] {
        for (const QString& p : paths) {
            if (stop_.load()) return;
            filekeys::prepare(p, password, &stop_);
        }
    });
}

void keyderiver::stop() {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void keyderiver::wait() {
    const std::lock_guard<std::mutex> hold(lock_);
    if (thread_.joinable()) thread_.join();
}

} // namespace gildfern::db

/*
 * Turns two menu entries into backup calls and message boxes: a chosen folder becomes a dated
 * target, the target a copy run, and the run's result the text shown.
 */
#include "app/gui/backupmenu.h"

#include "app/backup.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/dialogs.h"
#include "platform/msgbox.h"

#include <QDir>

namespace gildfern {

bool backupmenu_Click(QWidget* parent) {
    // The dialog starts in the user's home folder, where a desktop user may write.
    const std::optional<QString> picked =
        dialogs::pickfolder(QDir::homePath(), parent, QStringLiteral("Select the folder you want to backup"));
    // No value and an empty path both stop here, before a target is built or anything is copied.
    if (!picked || picked->isEmpty()) return false;
    const QString target = backup::menutarget(*picked, clock::today());
    const backup::result r = backup::copyrun(target);
    if (!r.ok()) {
        msgbox::ok(r.failuretext());
        return false;
    }
    msgbox::ok(backup::completedtext(r, config::run()));
    return true;
}

void howreapair_Click() {
    msgbox::ok(backup::restoretext(md().programfolder, config::run()));
}

} // namespace gildfern

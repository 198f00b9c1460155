// The end of the session: the signals' ending, the display's end and the exit of the process, and
// the main window's part in them (the items handed over with F5 kept for the next start).
#include "shell/gui/sessionend.h"

#include "app/datafiles.h"
#include "app/md.h"
#include "app/onecopy.h"
#include "app/unattended.h"
#include "ledger/keptitems.h"
#include "platform/gui/form.h"
#include "platform/runend.h"
#include "platform/sessionsignals.h"
#include "shell/gui/main.h"

#include <QTimer>

namespace gildfern {

namespace {

main* mainwindow() {
    return forms::loaded<main>() ? &forms::get<main>() : nullptr;
}

} // namespace

void sessionended() {
    if (programending()) return;
    if (main* m = mainwindow()) {
        m->sessionend();
        return;
    }
    // Before the main window nothing typed is at stake; a last copy can be (a book switched from).
    unattended::keeplastcopy();
    endprogram(0);
}

void displaywent() {
    if (programending()) return;
    // The toolkit exits the process once this returns: no event loop runs any more.
    runend::stopall(true);
    if (main* m = mainwindow())
        m->displaygone();
    else
        unattended::keeplastcopy();
    onecopy::release();
}

void processexit() {
    onecopy::release();
}

void hearsessionend() {
    sessionsignals::install(&sessionended, &displaywent, &processexit);
}

void main::sessionend() {
    // A switch or an end waiting for the items hears it once its wait is over: the ending never
    // runs inside that wait, and the switch then opens no book.
    if (saves.inwait()) {
        saves.endafterwait();
        return;
    }
    // From here on no book opens, and no box is raised: nobody may be there to answer.
    md().exiting = true;
    keepheld(true);
    unattended::keeplastcopy();
    if (md().jangbuconn.isopen()) md().closejangbu();
    endprogram(0);
}

void main::displaygone() {
    // No event loop runs: the items waiting for the book are tried here until each one's wait is over.
    md().exiting = true;
    keepheld(false);
    unattended::keeplastcopy();
}

void main::keepheld(bool loop) {
    const std::vector<ledger::handed> held = saves.atsessionend(loop);
    showsaving();
    if (held.empty()) return;
    const QString folder = datafiles::datafolder(md().programfolder);
    const bool kept = ledger::keptitems::keep(folder, held);
    // Nobody may read this; the next start names each item as it gives it back.
    for (const ledger::handed& h : held)
        unattended::say(QStringLiteral("the item %1 of the account book [%2] was not saved: %3")
                            .arg(ledger::handedwords(h), h.bookname,
                                 kept ? QStringLiteral("it is kept for the next start in ") +
                                            ledger::keptitems::file(folder)
                                      : QStringLiteral("it could not be kept either")));
}

void main::takekept() {
    // Only the window the user has before them takes them: one loaded beside the password check is
    // dropped when the check fails, and nothing is told before the window shows.
    if (!isVisible() || testAttribute(Qt::WA_DontShowOnScreen)) {
        QTimer::singleShot(250, this, [this] { takekept(); });
        return;
    }
    std::vector<ledger::handed> kept = ledger::keptitems::take(datafiles::datafolder(md().programfolder));
    if (kept.empty()) return;
    saves.takekept(std::move(kept));
    showsaving();
    saves.offerback();
}

} // namespace gildfern

/*
 * Sets up the state shared through md(), then shows the main window on it, and later takes both
 * down in the opposite order. The date, folder and links are set before the databases are opened
 * and the window made.
 */
#include "gui/common/mainwindow.h"

#include "app/colours.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/form.h"
#include "platform/runend.h"
#include "shell/gui/main.h"

#include <QCoreApplication>
#include <QEvent>

namespace gildfern::bench {

main& openmain(QApplication& app, const generatedbook& book, const QDate& today) {
    clock::settoday(today);
    md().programfolder = book.folder();
    struct nodue : unsetlinks {
        bool isautodue() override { return false; }
    };
    // Static, since setlinks gets its address and the window is used after this function returns.
    static nodue benchlinks;
    setlinks(&benchlinks);
    md().moneyformat = ledger::wholepattern;
    md().openmasterdb();
    login::repairbooklist(md().masterconn);
    md().opensetupdb();
    colours::fillbasecolor();
    main& w = forms::get<main>();
    forms::showmodeless(w);
    // Handles the events already pending from the show, so they don't fall into what the caller
    // times next.
    app.processEvents();
    return w;
}

void closemain() {
    forms::unload<main>();
    // A null receiver means every object with a deferred delete posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runend::stopall(true);
    md().reset();
}

} // namespace gildfern::bench

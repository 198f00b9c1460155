#include "shell/gui/frmLogin.h"

#include "app/colours.h"
#include "app/config.h"
#include "app/datafiles.h"
#include "app/gui/paint.h"
#include "app/login.h"
#include "app/md.h"
#include "app/password.h"
#include "books/accountbooks.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/msgbox.h"
#include "platform/secret.h"
#include "platform/tell.h"
#include "shell/gui/logo.h"
#include "shell/gui/main.h"
#include "shell/startread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <optional>

namespace gildfern {

using colours::rgb;

namespace {

// The master and settings files are needed by every window: a failure that their own messages
// do not cover ends the program too, with the words given.
// False when the run is ending: the load stops there.
template <class F> bool needed(F&& open, const QString& words) {
    try {
        open();
    } catch (const programended&) {
        throw;
    } catch (...) {
        tellcurrent(words);
        endprogram();
    }
    return !programending();
}

} // namespace

frmLogin::frmLogin()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(false);

    lblLabels1 = plainlabel(QStringLiteral("Password:"), this);
    lblLabels1->setObjectName(QStringLiteral("lblLabels1"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(12);
    txtPassword->setFixedSize(155, 23);
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    loginfrm = new QPushButton(QStringLiteral("Cancel"), this);
    loginfrm->setObjectName(QStringLiteral("loginfrm"));
    loginfrm->setAutoDefault(false);
    for (QPushButton* b : {cmdOK, loginfrm})
        b->setFixedSize(76, 26);

    auto* box = new QGridLayout(this);
    box->setContentsMargins(34, 31, 34, 16);
    box->setVerticalSpacing(18);
    auto* top = new QHBoxLayout;
    top->addWidget(lblLabels1);
    top->addStretch();
    top->addWidget(txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addSpacing(32);
    buttons->addWidget(loginfrm);
    buttons->addStretch();
    box->addLayout(top, 0, 0);
    box->addLayout(buttons, 1, 0);
    setFixedSize(289, 133); // 4335 x 1995 twips

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(loginfrm, &QPushButton::clicked, this, [this] { loginfrm_Click(); });

    // Load, in this order.
    paint::centre(this);
    md().vernum = login::version();
    colours::fillbasecolor();
    paint::back(txtPassword, md().basecolor[7]);
    paint::fore(txtPassword, md().basecolor[8]);
    if (!needed([] { md().openmasterdb(); },
                QStringLiteral("The master file could not be opened. Program will end!")))
        return;
    repairbooklist(true);
    try {
        books::sweepleftovers(md().masterconn); // a book add or delete cut off in an earlier run
    } catch (const std::exception&) {
        // the next add, copy or delete tries again
    }
    if (!needed([] { md().opensetupdb(); },
                QStringLiteral("The settings file could not be opened. Program will end!")))
        return;
    guardedalone([] { colours::loadcolorset(colours::colourset::general); },
                 QStringLiteral("The colours could not be read; the default colours are used."));
    if (const QString w = config::exposedwarning(md().programfolder); !w.isEmpty()) msgbox::ok(w);
}

frmLogin::~frmLogin() = default;

void frmLogin::repairbooklist(bool tell) {
    // One another program holds locked is not waited for: the repair is tried again until the file
    // is free (and at OK), so that a new book list gains its default book. Never during the
    // password's check, nor inside a transaction of another window's. A try of the timer's raises
    // no box: another failure then is told by the next start's load.
    if (checking || md().masterconn.intransaction())
        repairlater = true;
    else
        repairnow(tell);
    if (repairlater)
        QTimer::singleShot(250, this, [this] {
            if (repairlater && !programending() && md().masterconn.isopen()) repairbooklist(false);
        });
}

void frmLogin::repairnow(bool tell) {
    // A master file that is full or read-only: told, and the load goes on with the list as it is.
    repairlater = false;
    if (tell)
        guardedalone(
            [this] { repairlater = !login::repairbooklist(md().masterconn); },
            QStringLiteral(
                "The list of account books could not be repaired (default book and display order)."));
    else
        try {
            repairlater = !login::repairbooklist(md().masterconn);
        } catch (const std::exception&) {
            // left for the next start, whose load tells it
        }
}

void frmLogin::activation() {
    paint::back(this, rgb(244, 250, 255));
    paint::back(lblLabels1, rgb(244, 250, 255));
    paint::fore(lblLabels1, rgb(45, 45, 172));
    paint::back(cmdOK, rgb(202, 228, 255));
    paint::back(loginfrm, rgb(202, 228, 255));
    forms::unload<logo>();
    derivekeys();
    // Once the window is drawn and waits for the keys.
    QTimer::singleShot(0, this, [this] {
        if (!waitingmain && !checking && isVisible() && !forms::loaded<gildfern::main>())
            waitingmain = gildfern::main::controls(this);
    });
}

void frmLogin::derivekeys() {
    // The books' keys come from the database password, not from the one typed here: they are
    // derived while the user types, the book the start opens first, then the others to switch to.
    std::vector<QString> files;
    try {
        for (const books::bookentry& b : books::readbooks(md().masterconn)) {
            const QString p = datafiles::bookfile(md().programfolder, b.file);
            if (!p.isEmpty()) files.push_back(p);
        }
    } catch (const std::exception&) {
        return; // a master file busy now: each open derives its own key, as it would anyway
    }
    startkeys.start(std::move(files), md().databasekey());
}

void frmLogin::cmdOK_Click() {
    if (checking) return; // a check is under way: it answers
    QString shown = txtPassword->text();
    QString typed = shown.trimmed();
    // This handler's copies are overwritten as it ends, unless the box still shows them (a wrong
    // password stays there, selected, for the next keystroke to replace).
    struct forget {
        QString& s;
        ~forget() { secret::letgo(s); }
    } forgettyped{typed};
    txtPassword->setText(typed);
    secret::letgo(shown);  // what the box held with its blanks
    if (typed.isEmpty()) { // nothing typed: not even looked up
        txtPassword->setFocus();
        return;
    }
    if (repairlater && !md().masterconn.intransaction()) repairnow(true); // the list the reads below take
    checking = true;
    leaving = false;
    password::outcome r = password::outcome::refused;
    std::unique_ptr<startread::ahead> read;
    std::unique_ptr<gildfern::main> built;
    md().tidyheld = true; // the book's upkeep writes, so it waits for the check's result
    // A busy, full or read-only master file: the message, and the typed password stays for OK again.
    const ran checked = guarded(
        [&] {
            // The check has a copy of its own, overwritten when it is done; the box keeps its text.
            password::check pending(md().masterconn, secret::held::copyof(typed),
                                    config::run().initialpassword);
            // Beside the check: the first book and its month, read into memory, and the main
            // window's controls, built, not loaded nor shown. Nothing is shown and nothing
            // written before the check's result; a password known wrong reads and builds
            // nothing, and the reads stop the moment the check finds it wrong.
            if (!pending.wrong()->load()) read = startread::read(clock::today(), pending.wrong());
            if (!pending.wrong()->load() && !forms::loaded<gildfern::main>())
                built = waitingmain ? std::move(waitingmain) : gildfern::main::controls(this);
            // And when the start has nothing to tell, the window loaded and drawn, unmapped. One
            // that began and found something to write or show goes: the load is done in the open
            // after the check, in new controls with what was read, or with the book closed when
            // the fill had taken that.
            if (built && !pending.wrong()->load() && !built->loadahead(read, this) && built->spoiltahead()) {
                built.reset();
                if (!read)
                    md().jangbuconn.close();
                else if (!pending.wrong()->load())
                    built = gildfern::main::controls(this);
            }
            awaitcheck(pending);
            if (!leaving && !programending()) r = pending.result(); // the login's writes, if any
        },
        QStringLiteral("The password could not be checked."));
    checking = false;
    md().tidyheld = false;
    if (leaving || programending() || !checked || r != password::outcome::accepted) { // as before the OK
        startread::drop(read);
        if (built && built->loadedahead()) md().jangbuconn.close(); // the book the window took
        built.reset();
        if (!forms::loaded<gildfern::main>()) md().forgetbooks(); // as a load ahead listed them
    }
    if (leaving || programending()) { // Esc or the close box during the check: nothing was written
        if (!programending()) loginfrm_Click();
        return;
    }
    if (!checked) {
        txtPassword->setFocus();
        return;
    }
    if (r == password::outcome::accepted) {
        // The secret does not stay in the hidden window (setText also drops the box's undo steps),
        // nor in this handler's copy of it (overwritten as the handler ends).
        txtPassword->setText(QString());
        hide(); // stays loaded, hidden, for the rest of the run
        // The book's upkeep writes it: held until the window shows, also when the window is loaded
        // only now, so that the month read beside the check is shown as read.
        struct heldupkeep {
            heldupkeep() { md().tidyheld = true; }
            ~heldupkeep() { md().tidyheld = false; }
        };
        std::optional<heldupkeep> upkeepwaits(std::in_place);
        if (built && built->loadedahead()) {
            gildfern::main::adopt(std::move(built), nullptr).reveal();
        } else {
            // What the reads beside the check opened is the main window's now, taken or not.
            forms::showmodeless(built ? gildfern::main::adopt(std::move(built), std::move(read))
                                      : forms::get<gildfern::main>());
        }
        upkeepwaits.reset();
        // The upkeep of the book opened beside the check, once the window shows it: without
        // waiting for another program's lock, and left for later when it finds one. Totals it could
        // not make again are told once, as an open tells them.
        md().tidybook();
        if (const QString news = md().upkeepnews(); !news.isEmpty()) msgbox::ok(news);
        return;
    }
    msgbox::ok(QStringLiteral("Wrong password. Please try again"), QStringLiteral("Log in"));
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::awaitcheck(const password::check& pending) {
    // The window's events run while the check's verification ends, so that Esc or the close box
    // is heard while it is under way, and once more after it: a key pressed while the reads beside
    // it held the window is heard before the login writes anything.
    while (!pending.ready() && !leaving && !programending()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    if (!leaving && !programending()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void frmLogin::loginfrm_Click() {
    endprogram(0);
}

void frmLogin::reject() {
    if (checking) { // the check under way is let go, unwritten, and the program ends after it
        leaving = true;
        return;
    }
    loginfrm_Click();
}

} // namespace gildfern

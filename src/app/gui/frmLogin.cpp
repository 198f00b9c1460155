/*
 * Does the start-up work while the login window is being built, then lets the user in or ends the
 * run. The constructor fills the shared state in md(): version, base colours, the master and setup
 * databases and the general colour set. cmdOK_Click() then checks the entry over the master
 * connection opened there and, once it is accepted, hands over to the main window.
 */
#include "app/gui/frmLogin.h"

#include "app/colours.h"
#include "app/config.h"
#include "app/gui/logo.h"
#include "app/gui/paint.h"
#include "app/login.h"
#include "app/md.h"
#include "app/password.h"
#include "books/accountbooks.h"
#include "ledger/gui/main.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gildfern {

using colours::rgb;

frmLogin::frmLogin()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(false);

    lblLabels1 = new QLabel(QStringLiteral("Password:"), this);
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
    // The base colours must be filled before entries 7 and 8 are read for the password box just
    // below.
    colours::fillbasecolor();
    paint::back(txtPassword, md().basecolor[7]);
    paint::fore(txtPassword, md().basecolor[8]);
    md().openmasterdb();
    // Needs the master connection opened on the line before. An exception from either call leaves
    // the constructor; only a db::error from the sweep that follows is passed over, as that work
    // can wait.
    login::repairbooklist(md().masterconn);
    try {
        books::sweepleftovers(md().masterconn); // a book add or delete cut off in an earlier run
    } catch (const db::error&) {
        // the next add, copy or delete tries again
    }
    md().opensetupdb();
    colours::loadcolorset(colours::colourset::general);
    // An empty text means there is nothing to warn about. The box appears while the constructor
    // still runs, so before the login window is shown.
    if (const QString w = config::exposedwarning(md().programfolder); !w.isEmpty()) msgbox::ok(w);
}

void frmLogin::activation() {
    paint::back(this, rgb(244, 250, 255));
    paint::back(lblLabels1, rgb(244, 250, 255));
    paint::fore(lblLabels1, rgb(45, 45, 172));
    paint::back(cmdOK, rgb(202, 228, 255));
    paint::back(loginfrm, rgb(202, 228, 255));
    // Unloading the logo here and not in the constructor leaves it up during the database work.
    forms::unload<logo>();
}

void frmLogin::cmdOK_Click() {
    // The change-password window trims in the same way before storing, so " abc " typed here is
    // checked as "abc".
    const QString typed = txtPassword->text().trimmed();
    txtPassword->setText(typed);
    const password::outcome r =
        password::login(md().masterconn, typed, config::initialpassword(md().programfolder));
    if (r == password::outcome::empty) {
        txtPassword->setFocus();
        return;
    }
    if (r == password::outcome::accepted) {
        hide(); // stays loaded, hidden, for the rest of the run
        forms::showmodeless(forms::get<gildfern::main>());
        return;
    }
    // Any outcome other than empty or accepted ends up here. The entry stays in the box, selected,
    // so that typing replaces it.
    msgbox::ok(QStringLiteral("Wrong password. Please try again"), QStringLiteral("Log in"));
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::loginfrm_Click() {
    endprogram(0);
}

// QDialog calls reject() for Esc and for the window's close button. Without this override both
// would merely hide the window instead of ending the run.
void frmLogin::reject() {
    loginfrm_Click();
}

} // namespace gildfern

#include "app/gui/endbackup.h"

#include "app/backup.h"
#include "app/colours.h"
#include "app/config.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gildfern {

using colours::rgb;

endbackup::endbackup() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("endbackup"));
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFixedHeight(34);
        return b;
    };
    bendcmm = button("bendcmm", QStringLiteral("Backup"));
    endcmm = button("endcmm", QStringLiteral("Exit"));
    cancelcmm = button("cancelcmm", QStringLiteral("Cancel"));
    Label1 = plainlabel(QStringLiteral("Location:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->installEventFilter(this);

    auto* box = new QGridLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(bendcmm);
    top->addWidget(endcmm);
    top->addWidget(cancelcmm);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(Text1, 1);
    box->addLayout(top, 0, 0);
    box->addLayout(bottom, 1, 0);
    setFixedSize(369, 88); // 5535 x 1320 twips

    connect(bendcmm, &QPushButton::clicked, this, [this] { bendcmm_Click(); });
    connect(endcmm, &QPushButton::clicked, this, [this] { endcmm_Click(); });
    connect(cancelcmm, &QPushButton::clicked, this, [this] { cancelcmm_Click(); });

    // Load: centre, read (or create) the location, the box in the button-face colour.
    paint::centre(this);
    // A busy or damaged settings file must not keep the user from leaving: the usual folder is
    // offered instead, and the user is told.
    try {
        Text1->setText(backup::exitfolder(md().setupconn, md().programfolder));
    } catch (...) {
        Text1->setText(backup::defaultfolder(md().programfolder));
        tellcurrent(QStringLiteral("The backup location could not be read; the usual backup folder is "
                                   "offered."));
    }
    QPalette p = Text1->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    Text1->setPalette(p);
}

endbackup::left endbackup::showfrom(form* opener) {
    endbackup& w = forms::get<endbackup>();
    forms::showmodal(w, opener);
    const left how = w.ended       ? left::ended
                     : w.cancelled ? left::cancel
                     : w.failed    ? left::backupfailed
                                   : left::closed;
    forms::unload<endbackup>(); // the next showing reads table2 anew
    return how;
}

void endbackup::activation() {
    paint::back(this, rgb(206, 142, 173));
    paint::back(Label1, rgb(206, 142, 173));
    paint::fore(Label1, rgb(156, 28, 82));
    for (QPushButton* b : {bendcmm, endcmm, cancelcmm})
        paint::back(b, rgb(140, 182, 206));
}

bool endbackup::backup() {
    const backup::result r = backup::copyrun(Text1->text());
    if (!r.ok()) {
        failed = true;
        msgbox::ok(r.failuretext());
        return false;
    }
    // Files taken from the run rather than from the data folder: the user learns that the folder
    // no longer holds them as the program did, and that the backup does; and what in the folder
    // was no file and was left out.
    if (!r.taken.isEmpty() || !r.leftout.isEmpty()) msgbox::ok(backup::completedtext(r, config::run()));
    return true;
}

void endbackup::bendcmm_Click() {
    // A backup that failed keeps the program open: the user can pick another location, exit
    // without a backup or cancel.
    if (!backup()) return;
    md().exitcancel = 0;
    md().exiting = true;
    ended = true;
    endprogram(0);
}

void endbackup::endcmm_Click() {
    // A file removed or replaced under the run lives on only in the run: before anything is
    // closed the user learns that, and only the choice that says so ends the run without it.
    // Cancel, Esc and the box's close go back, with everything as it was.
    if (const QStringList held = backup::heldonlyrunwords(); !held.isEmpty()) {
        const QString text =
            QStringLiteral("These were removed or replaced while Gildfern was running, and Gildfern holds "
                           "their last copy, which is lost when Gildfern ends without a backup:\n") +
            held.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nDo you want to make the backup in %1 before Gildfern ends?\n\n"
                           "Yes: make the backup, then end.\n"
                           "No: end without a backup; the last copy is lost.\n"
                           "Cancel: go back to Gildfern.")
                .arg(Text1->text());
        msgbox::request r;
        r.text = text;
        r.title = msgbox::apptitle();
        r.kind = msgbox::buttons::yesnocancel;
        switch (msgbox::show(r)) {
        case msgbox::answer::yes:
            bendcmm_Click(); // a backup that failed keeps the program open
            return;
        case msgbox::answer::no:
            break;
        default:
            return;
        }
    }
    md().exitcancel = 0;
    md().exiting = true;
    ended = true;
    endprogram(0);
}

void endbackup::cancelcmm_Click() {
    md().exitcancel = 1;
    cancelled = true;
    done(0);
}

void endbackup::Text1_Click() {
    const std::optional<QString> picked = dialogs::pickfolder(
        Text1->text(), this, QStringLiteral("Please select the folder you want to backup"));
    if (!picked || picked->isEmpty()) return;
    // Stored with a trailing separator, as picked locations are.
    QString folder = *picked;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    try {
        backup::storeexitfolder(md().setupconn, folder);
    } catch (...) {
        tellcurrent(QStringLiteral("The backup location could not be stored."));
        return; // the location stays as it was
    }
    Text1->setText(folder);
}

bool endbackup::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::MouseButtonRelease) {
        Text1_Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void endbackup::keyPressEvent(QKeyEvent* e) {
    // The window has no keys of its own: it is left through its three buttons.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace gildfern

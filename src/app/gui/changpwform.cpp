/*
 * Takes a new password in two masked boxes and passes it to password::change() once both agree.
 * The constructor builds and wires the widgets, while activation() colours them from
 * md().basecolor, which must be filled by then. The OK handler checks in a fixed order, and the
 * first check that fails puts the cursor back in the box concerned and leaves the window open.
 */
#include "app/gui/changpwform.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "app/password.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gildfern {

changpwform::changpwform() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("changpwform"));
    setWindowTitle(QStringLiteral("Change password"));

    auto label = [this](const char* name, const QString& text) {
        auto* l = plainlabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        l->setMinimumWidth(125);
        return l;
    };
    auto entry = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        // The login box has the same limit of 12, so a password accepted here can also be typed
        // there.
        e->setMaxLength(12);
        e->setFixedSize(115, 23);
        return e;
    };
    Label1 = label("Label1", QStringLiteral("New password:"));
    pwText1 = entry("pwText1");
    Label2 = label("Label2", QStringLiteral("Verify new password:"));
    pwText2 = entry("pwText2");
    pwcmdOK = new QPushButton(QStringLiteral("OK"), this);
    pwcmdOK->setObjectName(QStringLiteral("pwcmdOK"));
    pwcmdOK->setDefault(true);
    pwcmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    pwcmdCancel->setObjectName(QStringLiteral("pwcmdCancel"));
    // Push buttons in a QDialog are auto-default, so a focused Cancel would take Enter. Switched
    // off, Enter stays with OK.
    pwcmdCancel->setAutoDefault(false);
    for (QPushButton* b : {pwcmdOK, pwcmdCancel})
        b->setFixedSize(76, 26);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 16, 10, 16);
    grid->setVerticalSpacing(12);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(pwText1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(pwText2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pwcmdOK);
    buttons->addSpacing(32);
    buttons->addWidget(pwcmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Width and height are each the larger of layout hint and minimum: a hint of 300 x 140 gives a
    // window of 300 x 146.
    setFixedSize(sizeHint().expandedTo(QSize(272, 146))); // 4080 x 2190 twips at least

    connect(pwcmdOK, &QPushButton::clicked, this, [this] { pwcmdOK_Click(); });
    connect(pwcmdCancel, &QPushButton::clicked, this, [this] { pwcmdCancel_Click(); });

    paint::centre(this);
}

void changpwform::showfrom(form* opener) {
    forms::showmodal(forms::get<changpwform>(), opener);
    forms::unload<changpwform>(); // the next opening starts with two empty boxes
}

void changpwform::activation() {
    const colour face = colours::rgb(244, 250, 255);
    paint::back(this, face);
    for (QLabel* l : {Label1, Label2}) {
        paint::back(l, face);
        paint::fore(l, md().basecolor[4]);
    }
    for (QPushButton* b : {pwcmdOK, pwcmdCancel})
        paint::back(b, md().basecolor[12]);
    pwText1->setFocus();
}

void changpwform::pwcmdOK_Click() {
    // The trimmed text goes back into the boxes, so what is shown is what is compared and stored.
    // Blanks alone become empty and are caught below; " ab " and "ab" count as equal.
    pwText1->setText(pwText1->text().trimmed());
    pwText2->setText(pwText2->text().trimmed());
    if (pwText1->text().isEmpty()) {
        pwText1->setFocus();
        return;
    }
    if (pwText2->text().isEmpty()) {
        pwText2->setFocus();
        return;
    }
    if (pwText1->text() != pwText2->text()) {
        msgbox::ok(QStringLiteral("The verified password is not the same as the new password!"));
        // Selecting the first entry lets the next key replace it; the second box keeps its text.
        pwText1->selectAll();
        pwText1->setFocus();
        return;
    }
    // A failure keeps the window and both entries, so that OK can be tried again.
    if (!guarded([&] { password::change(md().masterconn, pwText1->text()); },
                 QStringLiteral("The new password could not be stored; the password has not been changed.")))
        return;
    msgbox::ok(QStringLiteral("Password has been changed!"));
    // Reached only after the change went through. accept() closes the dialog but does not delete
    // it; showfrom() unloads it.
    accept();
}

void changpwform::pwcmdCancel_Click() {
    reject();
}

} // namespace gildfern

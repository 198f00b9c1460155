// The options of the main window, its program name and the account-book switch.
#include "app/datafiles.h"
#include "app/md.h"
#include "ledger/mainoptions.h"
#include "ledger/mainqueries.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/msgbox.h"
#include "shell/gui/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <vector>

namespace gildfern {

namespace {

void storeorder(bool sort, bool point) {
    ledger::storemainorder(md().masterconn, {sort, point}, clock::today());
}

} // namespace

void main::Check1_click() {
    if (mainfirst == 0) return;
    guardedalone([&] {
        displaygrid();
        if (md().inputorder == 1) Text1->setFocus();
        storeorder(Check1->isChecked(), Check2->isChecked());
    });
}

void main::Check2_click() {
    if (mainfirst == 0) return;
    guardedalone([&] {
        md().moneyformat = ledger::moneypattern(Check2->isChecked());
        displaygrid();
        storeorder(Check1->isChecked(), Check2->isChecked());
    });
}

void main::Check3_click() {
    const int v = Check3->isChecked() ? 1 : 0;
    guardedalone([&] { ledger::storeautocodeview(md().setupconn, v); },
                 QStringLiteral("The option List Code Menu could not be stored."));
    md().autocodeview = v;
}

void main::Check4_click() {
    const int v = Check4->isChecked() ? 1 : 0;
    guardedalone([&] { ledger::storeinputorder(md().setupconn, v); },
                 QStringLiteral("The option Input Order could not be stored."));
    md().inputorder = v;
    placeinputorder();
}

void main::placeinputorder() {
    // With "Input Order" unticked the Item row and the List Code row trade places.
    const bool itemfirst = md().inputorder == 1;
    const int itemrow = itemfirst ? 0 : 3, coderow = itemfirst ? 3 : 0;
    panel->addWidget(Label2, itemrow, 0);
    panel->addWidget(Text1, itemrow, 1);
    panel->addWidget(Label3, 1, 0);
    panel->addWidget(Text2, 1, 1);
    panel->addWidget(Label4, 2, 0);
    panel->addWidget(Text3, 2, 1);
    panel->addWidget(Label5, coderow, 0);
    panel->addWidget(Text4, coderow, 1);
    QLineEdit* const chain[] = {itemfirst ? Text1 : Text4, Text2, Text3, itemfirst ? Text4 : Text1};
    for (int i = 0; i + 1 < 4; ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void main::programnamech_click() {
    guardedalone([&] {
        if (const auto name = ledger::changeprogramname(md().setupconn, programname)) {
            programname = *name;
            setWindowTitle(programname + QStringLiteral(" Ver") + md().vernum);
        }
    });
}

void main::jangbuviewcombo() {
    // With no book chosen (none could be opened) the refill chooses none either, unless a book was
    // opened meanwhile (the account-book manager opens the book it initializes).
    int at = combojangbu->currentIndex();
    if (at < 0 && md().jangbuconn.isopen()) at = md().jangbuindex;
    fillcombo(at);
}

void main::jangbuviewcombo2() {
    fillcombo(0);
}

void main::fillcombo(int at) {
    // While another program holds the master file locked the combo and the book list stay as they
    // were (they agree with each other), and the book at the position is opened from them all the
    // same: the combo always names the open book.
    const auto books = guarded([] { return ledger::readbooks(md().masterconn); },
                               QStringLiteral("The list of account books could not be read."));
    {
        const QSignalBlocker block(combojangbu);
        if (books) {
            combojangbu->clear();
            md().jangbunames.clear();
            md().jangbufiles.clear();
            md().jangbunums.clear();
            for (const ledger::bookentry& b : *books) {
                combojangbu->addItem(b.name);
                md().jangbunames.push_back(b.name);
                md().jangbufiles.push_back(b.file);
                md().jangbunums.push_back(b.num);
            }
        }
        combojangbu->setCurrentIndex(at < 0 ? -1 : at < combojangbu->count() ? at : 0);
    }
    if (books) derivekeys();
    if (at < 0) return;
    // Selecting a position switches to the book there, also when it is the position it was.
    combojangbu_click();
    md().jangbuindex = combojangbu->currentIndex();
}

void main::derivekeys() {
    std::vector<QString> files;
    for (const QString& f : md().jangbufiles) {
        const QString p = datafiles::bookfile(md().programfolder, f);
        if (!p.isEmpty()) files.push_back(p);
    }
    bookkeys.start(std::move(files), md().databasekey());
}

void main::combojangbu_click() {
    if (comboready == 0) {
        md().jangbuindex = 0;
        return;
    }
    if (combojangbu->currentIndex() < 0) return;
    // The items handed over with F5 go into the book they were typed for before it is left, asked
    // here while the boxes still hold what was typed (an item that could not land comes back only
    // into empty boxes); one still held for the book keeps the user in it. The switch below asks
    // again, as every open of a book does, and then finds nothing held.
    if (!leavebook()) {
        const QSignalBlocker block(combojangbu);
        combojangbu->setCurrentIndex(md().jangbuconn.isopen() ? md().jangbuindex : -1);
        return;
    }
    const tellonce once; // the grid and the code list meet the same lock: one box
    const int position = combojangbu->currentIndex();
    md().jangbuname = combojangbu->currentText();
    std::vector<QString> typed;
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) {
        typed.push_back(t->text());
        t->clear();
    }
    if (!md().switchjangbu(
            position, QStringLiteral("No account book is open: the list, the list codes and the totals are "
                                     "empty. Choose another account book."))) {
        if (!md().jangbuconn.isopen()) {
            // Nothing of the book shown before stays under the name of one that could not be
            // opened; the combo chooses no book, so that choosing this one again tries it again.
            {
                const QSignalBlocker block(combojangbu);
                combojangbu->setCurrentIndex(-1);
            }
            md().jangbuname.clear();
            clearledger();
            return;
        }
        // The user stays in the book they were in, as they left it: the combo names it again,
        // and its list and totals are read again from it.
        {
            const QSignalBlocker block(combojangbu);
            combojangbu->setCurrentIndex(md().jangbuindex);
        }
        md().jangbuname = combojangbu->currentText();
        QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
        for (std::size_t i = 0; i < typed.size(); ++i)
            boxes[i]->setText(typed[i]);
    }
    if (!guarded([&] { displaygrid(); }, QStringLiteral("The account book could not be listed.")))
        clearledger();
    // The code list follows the code box: the groups after a switch (the box emptied), the box's
    // own list when a failed switch gave the box its text back.
    guardedalone([&] { Text4->text().isEmpty() ? alldisplaycode() : displaycode(); },
                 QStringLiteral("The list codes of the account book could not be read."));
}

} // namespace gildfern

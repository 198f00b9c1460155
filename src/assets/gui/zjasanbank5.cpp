/*
 * Runs a search over bank transactions and acts on the row chosen in its result. displaygrid
 * collects the criteria and then renews the grid, found and banksearchidx together; these three
 * must describe the same result, because editing and deleting go from the current grid row through
 * isresultrow to the key in banksearchidx. Editing hands that key to zjasanbank3 in thiseditnum,
 * with bankeditfrom at 2 to name this window as the source. Deleting runs the search again, which
 * renews all three.
 */
#include "assets/gui/zjasanbank5.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/assetexport.h"
#include "assets/bankbook.h"
#include "assets/banksearch.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/bookframe.h"
#include "assets/gui/zjasanbank3.h"
#include "assets/gui/zjasanfrm.h"
#include "books/gui/gridcolours.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

void zjasanbank5::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanbank5>(), opener);
}

zjasanbank5::zjasanbank5() {
    setObjectName(QStringLiteral("zjasanbank5"));
    setWindowTitle(QStringLiteral("Search"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* frames = new QGridLayout;
    auto* f1 = new QGroupBox(QStringLiteral("Search option 1 (F1)"), this);
    auto* l1 = new QGridLayout(f1);
    chdate = named(new QCheckBox(QStringLiteral("Include date"), f1), "chdate");
    Picker1 = datepicker(f1, "Picker1");
    Picker2 = datepicker(f1, "Picker2");
    l1->addWidget(chdate, 0, 0, 1, 2);
    l1->addWidget(plainlabel(QStringLiteral("Starting date:"), f1), 1, 0);
    l1->addWidget(Picker1, 1, 1);
    l1->addWidget(plainlabel(QStringLiteral("Ending date:"), f1), 2, 0);
    l1->addWidget(Picker2, 2, 1);
    auto* f2 = new QGroupBox(QStringLiteral("Search option 2 (F2)"), this);
    auto* l2 = new QVBoxLayout(f2);
    l2->addWidget(plainlabel(QStringLiteral("Enter name of Payee"), f2));
    searchtxt = named(new QLineEdit(f2), "searchtxt");
    l2->addWidget(searchtxt);
    auto* f3 = new QGroupBox(QStringLiteral("Search option 3 (F3)"), this);
    auto* l3 = new QVBoxLayout(f3);
    chcode = named(new QCheckBox(QStringLiteral("Include Acoount name"), f3), "chcode");
    Combo1 = named(new QComboBox(f3), "Combo1");
    // Long account names give way on a narrow screen: the closed list shows what fits (the open
    // list is as wide as its names).
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(16);
    l3->addWidget(chcode);
    l3->addWidget(plainlabel(QStringLiteral("Account name:"), f3));
    l3->addWidget(Combo1);
    auto* f4 = new QGroupBox(QStringLiteral("Search option 4 (F4)"), this);
    auto* l4 = new QGridLayout(f4);
    searchtxt2 = named(new QLineEdit(f4), "searchtxt2");
    SOp1 = named(new QRadioButton(QStringLiteral("Income"), f4), "SOp1");
    SOp2 = named(new QRadioButton(QStringLiteral("Expense"), f4), "SOp2");
    SOp3 = named(new QRadioButton(QStringLiteral("Inc+Exp"), f4), "SOp3");
    Combo3 = named(new QComboBox(f4), "Combo3");
    // The position in this list is what the search gets as its condition, so the order of
    // assets::conditions carries meaning.
    Combo3->addItems(assets::conditions);
    l4->addWidget(plainlabel(QStringLiteral("Enter amount"), f4), 0, 0, 1, 3);
    l4->addWidget(searchtxt2, 1, 0, 1, 3);
    l4->addWidget(SOp1, 2, 0);
    l4->addWidget(SOp2, 2, 1);
    l4->addWidget(SOp3, 2, 2);
    l4->addWidget(plainlabel(QStringLiteral("Condition:"), f4), 3, 0);
    l4->addWidget(Combo3, 3, 1, 1, 2);
    frames->addWidget(f1, 0, 0);
    frames->addWidget(f2, 0, 1);
    frames->addWidget(f3, 0, 2);
    frames->addWidget(f4, 0, 3);
    Command1 = named(new QPushButton(QStringLiteral("Search"), this), "Command1");
    Command1->setAutoDefault(false);
    frames->addWidget(Command1, 0, 4);
    outer->addLayout(frames);
    auto* head = new QGridLayout;
    Label7 = named(new QLabel(QStringLiteral("Search result"), this), "Label7");
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    // The order fixes the button numbers: the word at i is sent as i + 1, so "Delete" is 1 and
    // "Calc" is 4, as the switch in Toolbar2_click expects.
    const char* words[4] = {"Delete", "Edit", "Excel", "Calc"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = Toolbar2->addAction(QString::fromLatin1(words[i]));
        a->setObjectName(QString::fromLatin1(words[i]));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar2_click(i + 1); });
    }
    head->addWidget(Label7, 0, 0);
    head->addWidget(Toolbar2, 0, 1, Qt::AlignRight);
    outer->addLayout(head);
    flex = named(new flexgrid(this), "flex");
    flex->setnamecol(2, flexgrid::keepchars); // the payee
    flex->setfitwidth(true);
    outer->addWidget(flex, 1);

    amountbox(searchtxt2, numberform::plain);
    connect(Command1, &QPushButton::clicked, this, &zjasanbank5::displaygrid);
    // The signal comes only from a choice by the user, so filling and presetting the list in the
    // load does not tick the box.
    connect(Combo1, &QComboBox::activated, this, [this] { chcode->setChecked(true); });
    // Closing a date's drop-down calendar ticks "Include date"; typing a date does not.
    for (datebox* p : {Picker1, Picker2})
        oncalendarclose(p, [this] { chdate->setChecked(true); });
    // Return in a filled box only moves to the Search button and in an empty one does nothing; it
    // does not start the search.
    for (QLineEdit* t : {searchtxt, searchtxt2})
        connect(t, &QLineEdit::returnPressed, this, [this, t] {
            if (!t->text().isEmpty()) Command1->setFocus();
        });
    connect(flex, &flexgrid::doubleclicked, this, [this](int, int) { flex_edit(); });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            flex->swallowkey();
            flex_delete(true);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            flex->swallowkey();
            flex_edit();
        }
    });
    auto key = [this](int k, std::function<void()> fn) {
        auto* s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    // F1 and F3 tick their option and never untick it; pressing the key again changes nothing.
    key(Qt::Key_F1, [this] { chdate->setChecked(true); });
    // F2 and F4 also select the old text, so that typing replaces it.
    key(Qt::Key_F2, [this] {
        searchtxt->setFocus();
        searchtxt->selectAll();
    });
    key(Qt::Key_F3, [this] { chcode->setChecked(true); });
    key(Qt::Key_F4, [this] {
        searchtxt2->setFocus();
        searchtxt2->selectAll();
    });
    key(Qt::Key_F5, [this] { displaygrid(); });

    // ---- the load
    md().bankeditfrom = 2;
    paint::centre(this);
    flex->setfocusrect(false);
    const QDate today = clock::today();
    {
        // The pickers' signals are held back while the dates are preset, and come back at the end
        // of the block. The preset range runs from the first of the month to today: on 17 May it
        // is 1 May to 17 May.
        const QSignalBlocker b1(Picker1), b2(Picker2);
        Picker2->setDate(today);
        Picker1->setDate(QDate(today.year(), today.month(), 1));
    }
    const zjasanfrm& ov = forms::get<zjasanfrm>();
    // The items follow the register's rows without row 0, which lets displaygrid find an account's
    // key at its position plus one.
    for (int r = 1; r < ov.flex1->rows(); ++r)
        Combo1->addItem(ov.flex1->text(r, 1) + QLatin1Char('-') + ov.flex1->text(r, 2));
    // With no accounts in the register there is nothing to select, and -1 says so.
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    chcode->setChecked(false);
    // An empty fill sets up the grid before the first search. As found is still 0, no row counts
    // as a result and editing and deleting do nothing.
    assetlook::fill(flex, assets::searchformat, {});
    Combo3->setCurrentIndex(0);
    chdate->setChecked(false);
    SOp2->setChecked(true);
}

void zjasanbank5::activation() {
    // The register uses the same field with the value 1, so it is set again whenever this window
    // becomes active; zjasanbank3 would otherwise look for the key in the wrong place.
    md().bankeditfrom = 2;
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    // The walk covers children at all levels, so boxes inside the four frames are reached too.
    // Text boxes and lists match neither branch and keep their colours.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            paint::back(w, u[1]);
            paint::fore(w, u[3]);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            paint::back(g, u[1]);
            paint::fore(g, u[2]);
        }
    }
    paint::back(Command1, u[6]);
    paintlistgrid(flex);
}

// Without a new result there are two outcomes. A date that cannot be read or a refused criterion
// leaves the old grid and its keys as they were, still usable together; an exception empties them
// together.
void zjasanbank5::displaygrid() {
    assets::searchcriteria c;
    // The date boxes are read only when their dates are used: a text in them that gives no date
    // stops no search that needs none.
    c.usedates = chdate->isChecked();
    if (c.usedates) {
        const auto from = dateof(Picker1);
        if (!from) return;
        const auto to = dateof(Picker2);
        if (!to) return;
        c.from = *from;
        c.to = *to;
    }
    if (chcode->isChecked()) {
        // Position 0 reads slot 1 of the keys. Without a valid position c.bank keeps the value it
        // was created with.
        const int i = Combo1->currentIndex();
        const auto& keys = md().bankidx;
        if (i >= 0 && size_t(i + 1) < keys.size()) c.bank = keys[size_t(i + 1)];
    }
    c.payee = searchtxt->text();
    c.amount = searchtxt2->text();
    c.condition = Combo3->currentIndex();
    // Income is 0, expense 1 and both 2; expense is also what remains if neither of the other two
    // is set.
    c.column = SOp1->isChecked() ? 0 : SOp3->isChecked() ? 2 : 1;
    // Without a stored preference the newest transactions are not put first.
    c.newestfirst = up().sortrecent().value_or(false);
    assets::searchresult r;
    // A failure is caught here and not left to guarded, because the old result has to be cleared
    // before the user is told.
    try {
        r = assets::runsearch(md().setupconn, c, md().moneyformat);
    } catch (...) {
        // The last result is not left under the new conditions.
        assetlook::fill(flex, assets::searchformat, {});
        found = 0;
        // Slot 0 alone remains, the same shape that a search with no hits gives.
        banksearchidx.assign(1, 0);
        Label7->clear();
        tellcurrent(QStringLiteral("The bank transactions could not be searched."));
        return;
    }
    // A message means that the criteria were refused. The return comes before the grid, found and
    // the keys are touched, so they still match.
    if (!r.message.isEmpty()) {
        msgbox::ok(r.message);
        return;
    }
    assetlook::fill(flex, assets::searchformat, r.cells);
    found = r.count;
    // The keys are moved up by one so that a grid row can be used as the index: three hits give
    // four slots, the first key sits at 1, and slot 0 stays 0 for the heading row.
    banksearchidx.assign(r.keys.size() + 1, 0);
    for (size_t i = 0; i < r.keys.size(); ++i)
        banksearchidx[i + 1] = r.keys[i];
    // The row after the last hit gets its own colour: with 3 hits that is row 4. It is no result
    // row, so isresultrow turns it away. The first hit becomes the current row, which gives
    // editing and deleting a target at once.
    if (found > 0) {
        flex->setrowbackcolor(found + 1, md().basecolor[1], 1, 5);
        flex->setrow(1);
    }
    Label7->setText(r.caption());
}

void zjasanbank5::flex_edit() {
    const int r = flex->row();
    if (!isresultrow(r)) return;
    // The key must be in place before the editor opens, since the editor takes its transaction
    // from here.
    thiseditnum = banksearchidx[size_t(r)];
    zjasanbank3::showfrom(this);
}

// The Delete key asks with number, date and item spelled out, the toolbar with the number only:
// for number 12 it asks "Are you sure you want to delete number 12?". On the heading, on the row
// after the hits or with no result, nothing is asked.
void zjasanbank5::flex_delete(bool fromkey) {
    const int r = flex->row();
    if (!isresultrow(r)) return;
    const QString q = fromkey ? msgbox::lines({QStringLiteral("Num:") + flex->text(r, 0),
                                               QStringLiteral("Date:") + flex->text(r, 1),
                                               QStringLiteral("Item:") + flex->text(r, 2),
                                               QStringLiteral("Are you sure you want to delete?")})
                              : QStringLiteral("Are you sure you want to delete number ") + flex->text(r, 0) +
                                    QLatin1Char('?');
    if (msgbox::okcancel(q, QStringLiteral("Delete")) != msgbox::answer::ok) return;
    // After a failed delete the list stays as it was, so the row and its key still match.
    if (!guarded([&] { assets::deletebanktx(md().setupconn, banksearchidx[size_t(r)]); })) return;
    // The search uses the criteria as they stand now. If the boxes were changed since the last
    // search, the new list differs by more than the deleted row.
    displaygrid();
}

void zjasanbank5::Toolbar2_click(int button) {
    switch (button) {
    case 1:
        flex_delete(false);
        break;
    case 2:
        flex_edit();
        break;
    case 3:
        // The export takes the texts of the grid, not a fresh search. Any row below the heading
        // will do as the current one, also the row after the hits.
        if (flex->row() >= 1) assets::make_banksearch_excel(assetlook::texts(flex));
        break;
    case 4:
        launcher::calculatorortell();
        break;
    }
}

// The close button and Escape both end here; the result and its keys belong to this form and are
// given up with it.
void zjasanbank5::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanbank5>();
}

} // namespace gildfern

/*
 * Settles quotas of the chosen card in two steps: rows are first sorted and given a code, account
 * and day in memory, then posted together. Two vectors hold the work, tosettle for the rows to be
 * posted and aside for those left out; the handlers change these and call showlists, which redraws
 * both grids from them. The rows come from the register through md().quotaidx or md().settleidx,
 * depending on md().settlemode. Until inputsave_click calls postsettlement, nothing done here is
 * stored, so closing the window drops the assignments.
 */
#include "assets/gui/zjasancard4.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/cardexport.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/bookframe.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasanfrm.h"
#include "books/gui/codeboxes.h"
#include "books/gui/codefrm.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {
constexpr int settlemodecode = 5; // this window's codeviewmode

// Turns rows into grid lines, with the total behind them. Data row r of a grid is therefore entry
// r - 1 of its vector, and the total is the one line after the last entry.
std::vector<QStringList> withtotal(const std::vector<assets::settlerow>& rows, bool total) {
    std::vector<QStringList> out;
    for (const auto& r : rows)
        out.push_back(r.cells);
    if (total) out.push_back(assets::settletotal(rows, md().moneyformat));
    return out;
}
} // namespace

// forms::get builds the window if necessary, and the constructor already loads the rows.
// settlemode and the register's selection must be in place before this call.
void zjasancard4::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancard4>(), opener);
}

zjasancard4::zjasancard4() {
    setObjectName(QStringLiteral("zjasancard4"));
    setWindowTitle(QStringLiteral("Settle Card/Check transaction"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    QAction* excel = Toolbar2->addAction(QStringLiteral("Excel"));
    excel->setObjectName(QStringLiteral("Excel"));
    connect(excel, &QAction::triggered, this, [this] {
        if (flex->rows() > 1) assets::make_settle_excel(assetlook::texts(flex));
    });
    QAction* calc = Toolbar2->addAction(QStringLiteral("Calc"));
    calc->setObjectName(QStringLiteral("Calc"));
    connect(calc, &QAction::triggered, this, [] { launcher::calculatorortell(); });
    outer->addWidget(Toolbar2);
    Label1 = named(new QLabel(QStringLiteral("To be settled list"), this), "Label1");
    outer->addWidget(Label1);
    flex = named(new flexgrid(this), "flex");
    flex->setnamecol(2, flexgrid::keepchars); // the payee
    outer->addWidget(flex, 2);
    auto* second = new QHBoxLayout;
    Label3 = named(new QLabel(QStringLiteral("Not to be settled list"), this), "Label3");
    Label4 = named(
        plainlabel(
            QStringLiteral("To move selection between settled and non settled, use delete or double click."),
            this),
        "Label4");
    second->addWidget(Label3);
    second->addSpacing(flexgrid::twips(600));
    second->addWidget(Label4);
    second->addStretch(1);
    outer->addLayout(second);
    flex3 = named(new flexgrid(this), "flex3");
    flex3->setnamecol(2, flexgrid::keepchars); // the payee
    outer->addWidget(flex3, 1);

    auto* bottom = new QHBoxLayout;
    Frame1 = named(new QGroupBox(QStringLiteral("Save to account and account book"), this), "Frame1");
    auto* g = new QGridLayout(Frame1);
    DTPicker1 = datepicker(Frame1, "DTPicker1");
    combojangbu = named(new QComboBox(Frame1), "combojangbu");
    Text4 = named(new QLineEdit(Frame1), "Text4");
    Text4->setMaxLength(2);
    Text4->setAlignment(Qt::AlignRight);
    jangok = named(new QPushButton(QStringLiteral("Apply(F1)"), Frame1), "jangok");
    jangcancle = named(new QPushButton(QStringLiteral("Cancel(F2)"), Frame1), "jangcancle");
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    bankok = named(new QPushButton(QStringLiteral("Apply(F3)"), Frame1), "bankok");
    bankcancle = named(new QPushButton(QStringLiteral("Cancel(F4)"), Frame1), "bankcancle");
    Label2 = named(new QLabel(QStringLiteral("Date:"), Frame1), "Label2");
    Label7 = named(new QLabel(QStringLiteral("Account book:"), Frame1), "Label7");
    Label8 = named(new QLabel(QStringLiteral("Code:"), Frame1), "Label8");
    Label9 = named(new QLabel(QStringLiteral("Account name:"), Frame1), "Label9");
    g->addWidget(Label2, 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(Label7, 1, 0);
    g->addWidget(combojangbu, 1, 1, 1, 3);
    g->addWidget(Label8, 2, 0);
    g->addWidget(Text4, 2, 1);
    g->addWidget(jangok, 2, 2);
    g->addWidget(jangcancle, 2, 3);
    g->addWidget(Label9, 3, 0);
    g->addWidget(Combo1, 3, 1);
    g->addWidget(bankok, 3, 2);
    g->addWidget(bankcancle, 3, 3);
    bottom->addWidget(Frame1);
    auto* codes = new QVBoxLayout;
    auto* pics = new QHBoxLayout;
    Image2 = named(new QToolButton(this), "Image2");
    Image2->setText(QStringLiteral("Codes"));
    Image35 = named(new QToolButton(this), "Image35");
    Image35->setText(QStringLiteral("Edit codes"));
    pics->addWidget(Image2);
    pics->addWidget(Image35);
    pics->addStretch(1);
    codes->addLayout(pics);
    flex2 = named(new flexgrid(this), "flex2");
    codes->addWidget(flex2, 1);
    bottom->addLayout(codes, 1);
    outer->addLayout(bottom, 1);
    inputsave = named(new QPushButton(QStringLiteral("Settle 'To be settled list'"), this), "inputsave");
    outer->addWidget(inputsave);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in an entry box
    // could then press one of them, even the one that settles.
    for (QPushButton* p : {jangok, jangcancle, bankok, bankcancle, inputsave})
        p->setAutoDefault(false);

    connect(jangok, &QPushButton::clicked, this, &zjasancard4::jangok_click);
    connect(jangcancle, &QPushButton::clicked, this, &zjasancard4::jangcancle_click);
    connect(bankok, &QPushButton::clicked, this, &zjasancard4::bankok_click);
    connect(bankcancle, &QPushButton::clicked, this, &zjasancard4::bankcancle_click);
    connect(inputsave, &QPushButton::clicked, this, &zjasancard4::inputsave_click);
    connect(combojangbu, &QComboBox::activated, this, &zjasancard4::combojangbu_click);
    connect(Image2, &QToolButton::clicked, this, &zjasancard4::opencodeview);
    // The list-code editor; this window's activation then refills its code list.
    connect(Image35, &QToolButton::clicked, this, [this] { forms::showmodal(forms::get<codefrm>(), this); });
    // The code list follows the typing. Handlers that empty Text4 and then load the list
    // themselves block this signal, which saves a second read.
    connect(Text4, &QLineEdit::textChanged, this, [this] { guardedalone([&] { displaycode(); }); });
    connect(Text4, &QLineEdit::returnPressed, this, [this] { jangok->setFocus(); });
    registercodebox(settlemodecode, Text4);
    Text4->installEventFilter(this);
    connect(flex, &flexgrid::currentchanged, this, [this](int, int) { selectflexok(); });
    // Setting the text goes through textChanged, so a click on a code also narrows the list to it.
    // Row 0 is the header.
    connect(flex2, &flexgrid::clicked, this, [this](int r, int) {
        if (r >= 1) Text4->setText(flex2->text(r, 0));
    });
    connect(flex, &flexgrid::doubleclicked, this, [this](int, int) { flexmove(); });
    connect(flex3, &flexgrid::doubleclicked, this, [this](int, int) { flexmove2(); });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            flex->swallowkey();
            flexmove();
        }
    });
    connect(flex3, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            flex3->swallowkey();
            flexmove2();
        }
    });
    auto key = [this](int k, std::function<void()> fn) {
        auto* s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    key(Qt::Key_F5, [this] { inputsave_click(); });
    key(Qt::Key_F7, [this] { opencodeview(); });

    // ---- the load
    fillbooks(combojangbu);
    // activated is not emitted for a selection made by code, so the first book is applied by hand.
    // No rows are loaded yet, so there are no cells for it to blank.
    combojangbu_click();
    DTPicker1->setDate(clock::today());
    flex->setfocusrect(false);
    flex3->setfocusrect(false);
    zjasanfrm& ov = forms::get<zjasanfrm>();
    // Item i is row i + 1 of the overview's account grid; bankok_click relies on the same shift
    // when it looks up bankidx.
    for (int r = 1; r < ov.flex1->rows(); ++r)
        Combo1->addItem(ov.flex1->text(r, 2));
    Combo1->setCurrentIndex(ov.flex1->row() - 1);
    // Mode 1 loads the one quota selected in the register, mode 2 the unsettled rows of its list.
    // The read comes after the combos are filled, and a failure leaves the window open.
    guardedalone([&] {
        if (md().settlemode == 1)
            viewonecard();
        else if (md().settlemode == 2)
            viewallcard();
    });
}

void zjasancard4::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(Frame1, u[41]);
    paint::fore(Frame1, u[42]);
    for (QPushButton* p : {jangok, jangcancle, bankok, bankcancle, inputsave})
        paint::back(p, u[6]);
    for (flexgrid* g : {flex, flex2, flex3})
        assetlook::paintgrid(g);
    // Reads the codes again on each activation, still narrowed by what stands in Text4, so changes
    // made in the code editor show up.
    guardedalone([&] { displaycode(); });
    selectflexok();
}

// Redraws both grids from the vectors and puts the selection back on the same row numbers, so
// several rows can be worked through in turn. A total is drawn under any filled list; flextotal
// additionally keeps it under an empty one.
void zjasancard4::showlists() {
    const int keep = flex->row(), keep3 = flex3->row();
    assetlook::fill(flex, longtitles ? assets::settleformatlong : assets::settleformatshort,
                    withtotal(tosettle, flextotal || !tosettle.empty()));
    assetlook::fill(flex3, assets::settleformatshort, withtotal(aside, !aside.empty()));
    // A remembered header row 0 becomes row 1, and a number past the end becomes the last row.
    // std::clamp needs its lower bound not to exceed the upper one, hence the test for a row below
    // the header.
    if (flex->rows() > 1) flex->setrow(std::clamp(keep, 1, flex->rows() - 1));
    if (flex3->rows() > 1) flex3->setrow(std::clamp(keep3, 1, flex3->rows() - 1));
}

// Loads the quota selected in the register's quota view. The key stays 0 if the register is not
// loaded or its row has no entry in quotaidx.
void zjasancard4::viewonecard() {
    aside.clear();
    longtitles = true;
    flextotal = true;
    std::int64_t key = 0;
    if (forms::loaded<zjasancard2>()) {
        const int r = forms::get<zjasancard2>().flex2->row();
        if (r >= 0 && size_t(r) < md().quotaidx.size()) key = md().quotaidx[size_t(r)];
    }
    tosettle = assets::readsettlequota(md().setupconn, key, md().moneyformat);
    showlists();
}

// Loads the rows collected by the register's last list fill. Card and cutoff come from listcard
// and listcutoff, not from its controls, so they fit the keys in settleidx.
void zjasancard4::viewallcard() {
    aside.clear();
    longtitles = false;
    flextotal = true;
    std::vector<std::int64_t> keys;
    const auto& s = md().settleidx;
    // Entry 0 is the filler, so {0, 17, 23} with settlecount 2 gives the keys 17 and 23. The size
    // test guards against a count larger than the vector.
    for (int i = 1; i <= md().settlecount && size_t(i) < s.size(); ++i)
        keys.push_back(s[size_t(i)]);
    std::int64_t card = 0;
    QDate cutoff;
    if (forms::loaded<zjasancard2>()) {
        card = forms::get<zjasancard2>().listcard;
        cutoff = forms::get<zjasancard2>().listcutoff;
    }
    tosettle = assets::readsettlerows(md().setupconn, card, cutoff, keys, md().moneyformat);
    showlists();
}

// Sets the selected row aside: grid row 3 moves tosettle[2]. When the last row goes, flextotal is
// dropped so that no total remains under an empty list; it reappears as soon as a row comes back.
void zjasancard4::flexmove() {
    const int r = flex->row();
    if (!isdatarow(r)) return;
    assets::moverow(tosettle, size_t(r - 1), aside);
    if (tosettle.empty()) flextotal = false;
    showlists();
}

// The opposite move. The size test also refuses the total row, which lies one past the last entry
// of aside.
void zjasancard4::flexmove2() {
    const int r = flex3->row();
    if (r < 1 || size_t(r) > aside.size()) return;
    assets::moverow(aside, size_t(r - 1), tosettle);
    showlists();
}

void zjasancard4::alldisplaycode() {
    const assets::codelistview v = assets::readcodelist(md().jangbuconn, QString());
    assetlook::fill(flex2, v.format, v.rows);
}

void zjasancard4::displaycode() {
    const assets::codelistview v = assets::readcodelist(md().jangbuconn, Text4->text());
    assetlook::fill(flex2, v.format, v.rows);
}

// Gives the selected row a code and the day in DTPicker1. checksettlecode has three results: no
// value means the check itself failed, a text is a refusal to show, and an empty text accepts the
// code and fills name and code.
void zjasancard4::jangok_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    const int r = flex->row();
    if (!isdatarow(r)) return;
    QString name, code;
    const auto message =
        guarded([&] { return assets::checksettlecode(md().jangbuconn, Text4->text(), &name, &code); });
    if (!message) return;
    if (!message->isEmpty()) {
        msgbox::ok(*message);
        Text4->setFocus();
        return;
    }
    assets::applycode(tosettle[size_t(r - 1)], code, name, *day);
    showlists();
    // Emptying the box emits textChanged, which brings the code list back for the next row.
    Text4->clear();
}

void zjasancard4::jangcancle_click() {
    const int r = flex->row();
    if (!isdatarow(r)) return;
    assets::cancelcode(tosettle[size_t(r - 1)]);
    showlists();
}

// Gives the selected row an account and the day in DTPicker1, independently of the code.
void zjasancard4::bankok_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    const int r = flex->row();
    if (!isdatarow(r)) return;
    const int i = Combo1->currentIndex();
    const auto& keys = md().bankidx;
    // bankidx has a filler at entry 0, so item 2 uses entry 3. Without a selection or a matching
    // entry the key passed on is 0.
    const std::int64_t bank = i >= 0 && size_t(i + 1) < keys.size() ? keys[size_t(i + 1)] : 0;
    assets::applybank(tosettle[size_t(r - 1)], Combo1->currentText(), bank, *day);
    showlists();
}

void zjasancard4::bankcancle_click() {
    const int r = flex->row();
    if (!isdatarow(r)) return;
    assets::cancelbank(tosettle[size_t(r - 1)]);
    showlists();
}

// Switches the account book. The book is chosen before the codes are read through md().jangbuconn,
// and Text4 is emptied silently because a code typed for the previous book no longer applies.
void zjasancard4::combojangbu_click() {
    choosebook(combojangbu);
    {
        const QSignalBlocker b(Text4);
        Text4->clear();
    }
    guardedalone([&] { alldisplaycode(); });
    // Cells 9 and 10 are blanked in the vector, not in the grid, since showlists draws from the
    // vector and would bring the old texts back.
    for (auto& row : tosettle) {
        row.cells[9].clear();
        row.cells[10].clear();
    }
    showlists();
}

// Shows the day already given to the row, or its due date if it has none yet. This is the date
// that the next Apply will use unless the user changes it.
void zjasancard4::selectflexok() {
    const int r = flex->row();
    if (!isdatarow(r)) return;
    const auto& row = tosettle[size_t(r - 1)];
    DTPicker1->setDate(row.day.isValid() ? row.day : row.payday);
}

// Posts the rows in tosettle after a confirmation; rows set aside are not passed on. The window
// closes only when the posting went through.
void zjasancard4::inputsave_click() {
    if (flex->rows() < 2) return;
    if (msgbox::okcancel(QStringLiteral("Do you want to settle?"), QStringLiteral("Settle")) !=
        msgbox::answer::ok)
        return;
    const auto posted = guarded([&] {
        return assets::postsettlement(md().setupconn, tosettle, {md().jangbuconn.path(), md().databasekey()});
    });
    if (!posted) return; // nothing was written; the window stays with its assignments
    const assets::settleoutcome& out = *posted;
    if (out.stale) {
        // Nothing was written either; the row can be set aside and the rest settled.
        flex->setrow(int(*out.stale) + 1);
        msgbox::ok(assets::staletext(tosettle[*out.stale]));
        return;
    }
    // The register is read again before this window closes, so the settled quotas no longer stand
    // there as open.
    if (forms::loaded<zjasancard2>()) guardedalone([&] { forms::get<zjasancard2>().viewdisbank(); });
    accept();
}

// Opens the code view with the whole code list: the box is emptied without its signal, and the
// list is loaded once, here.
void zjasancard4::opencodeview() {
    {
        const QSignalBlocker b(Text4);
        Text4->clear();
    }
    guardedalone([&] { alldisplaycode(); });
    showcodeview(settlemodecode, jangok, this);
}

// When the automatic code view is switched on, focusing Text4 opens it. The call is queued so that
// the focus change is complete before another window appears, and the event still goes on to the
// base class.
bool zjasancard4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text4 && event->type() == QEvent::FocusIn && md().autocodeview != 0)
        QMetaObject::invokeMethod(
            this, [this] { showcodeview(settlemodecode, jangok, this); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// Runs for every way of closing, accept and reject included. The unload comes last because it
// gives up this window; the next settlement needs a newly built one, as the rows are loaded in the
// constructor.
void zjasancard4::done(int r) {
    QDialog::done(r);
    returnjasan();
    forms::unload<zjasancard4>();
}

} // namespace gildfern

// The asset overview window: load, lists, totals, keys, commands and the return from a register.
#include "assets/gui/zjasanfrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/assetexport.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/assetwindows.h"
#include "assets/gui/cardwindows.h"
#include "assets/gui/zjasanbank1.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/records.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace gildfern {

using assets::family;

namespace {

// The map is built on first use, so setwindows may be called before an overview exists. Looking up
// a family that has not been set adds an empty entry, which is why callers test record or registry
// before calling it.
std::map<family, zjasanfrm::familywindows>& windows() {
    static std::map<family, zjasanfrm::familywindows> w;
    return w;
}

// Turns a family into a position 0 to 4, which relies on the family values running from 1 to 5.
// Each five-element table in this code is laid out in that order.
int index(family f) {
    return int(f) - 1;
}

// The order must agree with index: activation uses all[k] beside titles[k] and upcmm[k].
const family all[5] = {family::bank, family::card, family::stock, family::insurance, family::realestate};

} // namespace

// Replaces both windows of a family. The constructor keeps what it finds: it tests the bank by its
// record window, the card by its register, and stock, insurance and real estate together by the
// stock register alone. Whoever sets the stock register beforehand must therefore set the other
// two families as well.
void zjasanfrm::setwindows(family f, familywindows w) {
    windows()[f] = std::move(w);
}

zjasanfrm::zjasanfrm() {
    setObjectName(QStringLiteral("zjasanfrm"));
    setWindowTitle(QStringLiteral("Assets management"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    resize(flexgrid::twips(15240), flexgrid::twips(10830));
    // Must come before disview and list, which use the grids, buttons and total boxes made here.
    buildcontrols();
    // The bank family's windows belong to this subsystem.
    if (!windows()[family::bank].record)
        setwindows(family::bank,
                   {[](form* o) { zjasanbank1::showfrom(o); }, [](form* o) { zjasanbank2::showfrom(o); }});
    // Stock, insurance and real estate (a test may have set its own windows first).
    if (!windows()[family::stock].registry) installassetwindows();
    if (!windows()[family::card].registry) installcardwindows();
    paint::centre(this);
    guardedalone([&] { disview(); });
    for (family f : all)
        list(f)->setfocusrect(false);
}

void zjasanfrm::showfrommain() {
    zjasanfrm& w = forms::get<zjasanfrm>();
    forms::showmodeless(w);
    // The constructor reads the lists too; this second read serves a window that already existed
    // and may hold old rows.
    guardedalone([&] { w.disview(); });
}

void zjasanfrm::buildcontrols() {
    auto* outer = new QVBoxLayout(this);
    menubar = named(new QMenuBar(this), "menubar");
    outer->setMenuBar(menubar);
    exit = menubar->addAction(QStringLiteral("Close(&X)"));
    exit->setObjectName(QStringLiteral("exit"));
    connect(exit, &QAction::triggered, this, [] { forms::unload<zjasanfrm>(); });

    static const char* const menutitles[5] = {"Bank(&A)", "Card/Check(&B)", "Stock(&D)", "Insurance(&C)",
                                              "Real-Estate(&E)"};
    static const char* const items[5][4] = {
        {"Create new account", "Edit account", "Delete account", "Transaction"},
        {"Create new Card/Check", "Edit Card/Check", "Delete Card/Check", "Transaction"},
        {"Add Stock", "Edit Stock", "Delete Stock", "Transaction"},
        {"Add Insurance", "Edit Insurance", "Delete Insurance", "Transaction"},
        {"Add Real-Estate", "Edit Real-Estate", "Delete Real-Estate", "Transaction"},
    };
    // Control names: menuK_1 create, menuK_3 edit, menuK_4 delete, menuK_2 transaction, with the
    // stock menu numbered 4 and the insurance menu 3, except their transaction items.
    static const int menunum[5] = {1, 2, 4, 3, 5};
    static const int trannum[5] = {1, 2, 3, 4, 5};
    for (family f : all) {
        const int k = index(f);
        QMenu* m = menubar->addMenu(QString::fromLatin1(menutitles[k]));
        static const int sub[4] = {1, 3, 4, 2};
        for (int i = 0; i < 4; ++i) {
            QAction* a = m->addAction(QString::fromLatin1(items[k][i]));
            const int num = i == 3 ? trannum[k] : menunum[k];
            // For stock (k = 2) this gives menu4_1, menu4_3 and menu4_4, but menu3_2 for the
            // transaction item; for insurance (k = 3) it gives menu3_1, menu3_3, menu3_4 and
            // menu4_2.
            a->setObjectName(QStringLiteral("menu%1_%2").arg(num).arg(sub[i]));
            // The family and item number are captured by value, since the loop variables are gone
            // when the action fires.
            connect(a, &QAction::triggered, this, [this, f, i] {
                if (i == 0) createrecord(f);
                if (i == 1) editrecord(f);
                if (i == 2) deleterecord(f);
                if (i == 3) callmain(f);
            });
        }
    }
    chexcel = menubar->addAction(QStringLiteral("Change to Excel(&L)"));
    chexcel->setObjectName(QStringLiteral("chexcel"));
    connect(chexcel, &QAction::triggered, this, &zjasanfrm::chexcel_click);
    callcal = menubar->addAction(QStringLiteral("Calculator(&U)"));
    callcal->setObjectName(QStringLiteral("callcal"));
    connect(callcal, &QAction::triggered, this, [] { launcher::calculatorortell(); });

    static const char* const titletexts[5] = {"Bank accounts (F1)", "Card/Check accounts (F2)",
                                              "Stock accounts (F3)", "Insurance accounts (F4)",
                                              "Real-Estate/Others accounts (F5)"};
    static const char* const titlenames[5] = {"Label5", "Label1", "Label2", "Label3", "Label4"};
    static const char* const toolnames[5] = {"Toolbar2", "Toolbar1", "Toolbar3", "Toolbar4", "Toolbar5"};
    // Addresses of the members, so that the loop can store each new grid in flex1 to flex5, where
    // list looks them up.
    flexgrid** grids[5] = {&flex1, &flex2, &flex3, &flex4, &flex5};
    for (family f : all) {
        const int k = index(f);
        auto* head = new QHBoxLayout;
        titles[k] = named(new QLabel(QString::fromLatin1(titletexts[k]), this), titlenames[k]);
        toolbars[k] = named(new QToolBar(this), toolnames[k]);
        const char* words[4] = {"Add", "Edit", "Delete", "Tran"};
        for (int i = 0; i < 4; ++i) {
            QAction* a = toolbars[k]->addAction(QString::fromLatin1(words[i]));
            a->setObjectName(QString::fromLatin1(words[i]));
            connect(a, &QAction::triggered, this, [this, f, i] {
                if (i == 0) createrecord(f);
                if (i == 1) editrecord(f);
                if (i == 2) deleterecord(f);
                if (i == 3) callmain(f);
            });
        }
        orderlabels[k] = named(new QLabel(QStringLiteral("Change order"), this), "");
        // The names run from Label21 for the bank to Label25 for real estate.
        orderlabels[k]->setObjectName(QStringLiteral("Label%1").arg(21 + k));
        upcmm[k] = new QToolButton(this);
        upcmm[k]->setArrowType(Qt::UpArrow);
        upcmm[k]->setObjectName(QStringLiteral("upcmm%1").arg(k + 1));
        downcmm[k] = new QToolButton(this);
        downcmm[k]->setArrowType(Qt::DownArrow);
        downcmm[k]->setObjectName(QStringLiteral("downcmm%1").arg(k + 1));
        connect(upcmm[k], &QToolButton::clicked, this, [this, f] { moveup(f); });
        connect(downcmm[k], &QToolButton::clicked, this, [this, f] { movedown(f); });
        head->addWidget(titles[k]);
        head->addWidget(toolbars[k]);
        head->addStretch(1);
        head->addWidget(orderlabels[k]);
        head->addWidget(upcmm[k]);
        head->addWidget(downcmm[k]);
        outer->addLayout(head);
        flexgrid* g = new flexgrid(this);
        g->setObjectName(QStringLiteral("flex%1").arg(k + 1));
        g->setfitwidth(true);
        *grids[k] = g;
        outer->addWidget(g, 1);
        connect(g, &flexgrid::doubleclicked, this, [this, f](int, int) { griddoubleclick(f); });
        // The key is swallowed before gridkey runs, and for each family alike, including those for
        // which gridkey has no action.
        connect(g, &flexgrid::keypressed, this, [this, f, g](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
                g->swallowkey();
                gridkey(f, key);
            }
        });
    }

    Label13 = named(new QLabel(this), "Label13");
    Label13->setAutoFillBackground(true);
    auto* panel = new QGridLayout(Label13);
    static const char* const captext[10] = {"Deposit: ",
                                            "Stock: ",
                                            "Real-Estate:",
                                            "Others:",
                                            "Loan: ",
                                            "Card/Check: ",
                                            "Others:",
                                            "Total assets:",
                                            "Total liabilities:",
                                            "Total nominal assets:"};
    static const char* const capname[10] = {"Label10", "Label12", "Label11", "Label6",  "Label14",
                                            "Label7",  "Label8",  "Label9",  "Label15", "Label16"};
    // Panel places (line, position) of tmoney1..tmoney10. Each box is as wide as the largest
    // total, so that five of them fit the window's width only with their captions above them;
    // the nominal total then ends the liabilities' line, which has room for it, so that the
    // panel keeps its height.
    static const int line[10] = {0, 0, 0, 0, 1, 1, 1, 0, 1, 1};
    static const int pos[10] = {1, 2, 3, 4, 1, 2, 3, 0, 0, 4};
    for (int i = 0; i < 10; ++i) {
        captions[i] = named(new QLabel(QString::fromLatin1(captext[i]), Label13), capname[i]);
        tmoney[i] = new QLineEdit(Label13);
        tmoney[i]->setObjectName(QStringLiteral("tmoney%1").arg(i + 1));
        tmoney[i]->setReadOnly(true);
        tmoney[i]->setAlignment(Qt::AlignRight);
        figurebox(tmoney[i]);
        panel->addWidget(captions[i], line[i] * 2, pos[i]);
        panel->addWidget(tmoney[i], line[i] * 2 + 1, pos[i]);
    }
    // A label sizes itself by its own text; the totals need the panel's size.
    Label13->setMinimumSize(panel->minimumSize().width(), panel->sizeHint().height());
    outer->addWidget(Label13);

    // The window sees these keys whatever control has the focus.
    auto key = [this](int k, std::function<void()> f) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    key(Qt::Key_Escape, [] { forms::unload<zjasanfrm>(); });
    key(Qt::Key_F1, [this] { callmain1(); });
    key(Qt::Key_F2, [this] { callmain2(); });
    key(Qt::Key_F3, [this] { callmain3(); });
    key(Qt::Key_F4, [this] { callmain4(); });
    key(Qt::Key_F5, [this] { callmain5(); });
}

// Reads the colours from md() on each call, so a palette changed in the meantime takes effect at
// the next activation. It ends by giving the focus to the bank list.
void zjasanfrm::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (int k = 0; k < 5; ++k) {
        for (QLabel* l : {titles[k], orderlabels[k]}) {
            paint::back(l, u[41]);
            paint::fore(l, u[42]);
        }
        paint::back(upcmm[k], u[6]);
        paint::back(downcmm[k], u[6]);
        assetlook::paintgrid(list(all[k]));
    }
    paint::back(Label13, u[43]);
    for (int i = 0; i < 10; ++i) {
        paint::back(captions[i], u[43]);
        paint::fore(captions[i], u[44]);
        paint::back(tmoney[i], u[43]);
        paint::fore(tmoney[i], u[44]);
    }
    flex1->setFocus();
}

flexgrid* zjasanfrm::list(family f) const {
    flexgrid* const g[5] = {flex1, flex2, flex3, flex4, flex5};
    return g[index(f)];
}

// The keys live in the shared state of md(), not in this window. The result is a reference, so
// disview refills the shared table itself; a key read from it is good until the next refill.
std::vector<std::int64_t>& zjasanfrm::keytable(family f) {
    auto& s = md();
    std::vector<std::int64_t>* t[5] = {&s.bankidx, &s.cardidx, &s.certiidx, &s.insuridx, &s.realidx};
    return *t[index(f)];
}

// The mode is 1 for creating and 0 for editing. Record windows find it in the overview, as
// zjasancerti1 does with certimode.
int& zjasanfrm::modeof(family f) {
    int* m[5] = {&bankmode, &cardmode, &certimode, &insurmode, &realmode};
    return *m[index(f)];
}

// Gives the member that tells the opened window which record is meant; it has to be set before
// that window is shown.
std::int64_t& zjasanfrm::keyof(family f) {
    std::int64_t* k[5] = {&bankeditnum, &cardeditnum, &certieditnum, &insureditnum, &realeditnum};
    return *k[index(f)];
}

// Rereads the five lists and the totals together. The read comes first, so if it throws, the
// grids, the key tables and last still hold the previous state and agree with each other.
void zjasanfrm::disview() {
    last = assets::readoverview(md().setupconn, md().moneyformat, clock::today());
    for (family f : all) {
        const int k = index(f);
        const auto& rows = last.lists[size_t(k)];
        std::vector<QStringList> cells;
        auto& keys = keytable(f);
        // With three records the table has four entries, and grid row 2 finds its key at keys[2]
        // with no offset. Cells and keys are filled in the same loop because a mismatch would make
        // edit or delete hit another record.
        keys.assign(rows.size() + 1, 0); // entry r is the key of row r; entry 0 unused
        for (size_t r = 0; r < rows.size(); ++r) {
            cells.push_back(rows[r].cells);
            keys[r + 1] = rows[r].idx;
        }
        assetlook::fill(list(f), assets::listformats[size_t(k)], cells);
        // Changing the order needs two records; moveup and movedown make the same test through the
        // grid's row count.
        upcmm[k]->setEnabled(rows.size() >= 2);
        downcmm[k]->setEnabled(rows.size() >= 2);
    }
    disviewtotal();
}

// Works from the figures kept in last and does not read the database, so it shows the state of the
// latest successful read.
void zjasanfrm::disviewtotal() {
    const auto boxes = last.boxes(md().moneyformat);
    for (int i = 0; i < 10; ++i)
        tmoney[i]->setText(boxes[size_t(i)]);
}

void zjasanfrm::callmain1() {
    callmain(family::bank);
}
void zjasanfrm::callmain2() {
    callmain(family::card);
}
void zjasanfrm::callmain3() {
    callmain(family::stock);
}
void zjasanfrm::callmain4() {
    callmain(family::insurance);
}
void zjasanfrm::callmain5() {
    callmain(family::realestate);
}

// A window moved off the right edge stays visible on a wide screen, and a window manager may
// pull it back onto the screen, so the overview is hidden instead; its position is kept (in
// twips, as jasanleft holds it) and restored when it is shown again.
void zjasanfrm::park() {
    // At 15 twips to the pixel, x = 100 is kept as 1500, and unpark divides it back to 100.
    md().jasanleft = x() * 15;
    // Must be taken before hide, after which isVisible would be false and unpark would do nothing.
    parked = isVisible();
    hide();
}

// Does nothing unless park hid a visible window, so it can be called without knowing whether that
// happened. The flag is cleared first, which makes a second call harmless.
void zjasanfrm::unpark() {
    if (!parked) return;
    parked = false;
    move(md().jasanleft / 15, y());
    show();
}

// Opens the register of the selected row. Without a selected data row it says that a record must
// come first and goes straight to creating one.
void zjasanfrm::callmain(family f) {
    const int r = list(f)->row();
    if (r < 1) {
        msgbox::ok(assets::createfirst(f));
        createrecord(f);
        return;
    }
    // The register has to find its record key here, so the key is stored before the window opens.
    // Parking waits until a register is known to exist; otherwise the overview would be hidden
    // with nothing to come back from.
    keyof(f) = keytable(f)[size_t(r)];
    const auto& w = windows()[f];
    if (!w.registry) return; // the family's register is not part of the program yet
    park();
    w.registry(this);
}

void zjasanfrm::createrecord(family f) {
    // Set before the window opens, since a record window such as zjasancerti1 picks its title and
    // its save by this value.
    modeof(f) = 1;
    const auto& w = windows()[f];
    if (w.record) w.record(this);
}

void zjasanfrm::editrecord(family f) {
    const int r = list(f)->row();
    if (r < 1) return;
    modeof(f) = 0;
    // The mode and the key go together: a key left over from an earlier edit would load the wrong
    // record.
    keyof(f) = keytable(f)[size_t(r)];
    const auto& w = windows()[f];
    if (w.record) w.record(this);
}

// The question names the record by its first cell, and for a bank account by its third cell too.
// fromkey changes nothing but the title of the question.
void zjasanfrm::deleterecord(family f, bool fromkey) {
    flexgrid* g = list(f);
    const int r = g->row();
    if (r < 1) return;
    const QString q = assets::deletequestion(f, g->text(r, 0), f == family::bank ? g->text(r, 2) : QString());
    const QString title = (fromkey && f == family::realestate) ? QStringLiteral("부동산/기타 삭제하기")
                                                               : QStringLiteral("Delete");
    if (msgbox::okcancel(q, title) != msgbox::answer::ok) return;
    // Both steps share one guard, so a delete that throws skips the reread and the list stays as
    // it was.
    guardedalone([&] {
        assets::deleterecord(md().setupconn, f, keytable(f)[size_t(r)]);
        disview();
    });
}

void zjasanfrm::moveup(family f) {
    flexgrid* g = list(f);
    const int r = g->row();
    // The row count includes the title row, so fewer than 3 means fewer than two records; row 1 is
    // already at the top.
    if (g->rows() < 3 || r <= 1) return;
    const auto& t = keytable(f);
    try {
        // Swaps the selected record with the one above. With keys {0, 11, 12, 13} and row 3
        // selected, 13 and 12 change places and the selection then moves to row 2. A false result
        // leaves the display alone.
        if (!assets::swaporder(md().setupconn, f, t[size_t(r)], t[size_t(r - 1)])) return;
    } catch (...) {
        tellcurrent(QStringLiteral("The order could not be changed."));
        return;
    }
    if (!guarded([&] { disview(); }, QStringLiteral("The asset lists could not be read."))) return;
    g->setFocus();
    // Filling the grid again does not follow the moved record, so the selection is set to its new
    // row; repeated clicks then carry the same record further up.
    g->setrow(r - 1);
}

void zjasanfrm::movedown(family f) {
    flexgrid* g = list(f);
    const int r = g->row();
    // The last record is in row rows() - 1: with three records rows() is 4, so row 3 cannot go
    // down. The test also keeps r + 1 inside the key table.
    if (g->rows() < 3 || r < 1 || r >= g->rows() - 1) return;
    const auto& t = keytable(f);
    try {
        if (!assets::swaporder(md().setupconn, f, t[size_t(r)], t[size_t(r + 1)])) return;
    } catch (...) {
        tellcurrent(QStringLiteral("The order could not be changed."));
        return;
    }
    if (!guarded([&] { disview(); }, QStringLiteral("The asset lists could not be read."))) return;
    g->setFocus();
    g->setrow(r + 1);
}

// Enter opens the register for bank and card but the record window for real estate. Stock and
// insurance rows take no action here.
void zjasanfrm::gridkey(family f, int key) {
    if (list(f)->row() < 1) return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (f == family::bank || f == family::card) {
        if (enter) callmain(f);
        if (key == Qt::Key_Delete) deleterecord(f, true);
    } else if (f == family::realestate) {
        if (enter) editrecord(f);
        if (key == Qt::Key_Delete) deleterecord(f, true);
    }
}

// On an empty list this goes directly to the create window, without the message callmain would
// show first.
void zjasanfrm::griddoubleclick(family f) {
    if (list(f)->row() >= 1)
        callmain(f);
    else
        createrecord(f);
}

// Exports the texts now on screen rather than rereading the records, so the sheet matches what the
// user sees. Lists and boxes are passed in the window's own order.
void zjasanfrm::chexcel_click() {
    std::array<assets::gridtexts, 5> lists;
    for (family f : all)
        lists[size_t(index(f))] = assetlook::texts(list(f));
    std::array<QString, 10> boxes;
    for (int i = 0; i < 10; ++i)
        boxes[size_t(i)] = tmoney[i]->text();
    assets::make_overview_excel(clock::today(), lists, boxes);
}

// The counterpart of park, for the way back from a register. The window is shown before the lists
// are read, so it is on screen again even if that read fails.
void returnjasan() {
    zjasanfrm& w = forms::get<zjasanfrm>();
    w.unpark();
    guardedalone([&] { w.disview(); });
}

// Tells whether the family has a record to work on, and offers to create the first one if not. It
// returns false even when the user has just created one, so the caller must ask again before going
// on.
bool recordsexist(family f, form* opener) {
    const auto any = guarded([&] { return assets::hasrecords(md().setupconn, f); });
    // An empty result means the query itself failed, which is kept apart from a successful answer
    // of no records; a failure must not lead to the create window.
    if (!any) return false;
    if (*any) return true;
    msgbox::ok(assets::createfirst(f));
    zjasanfrm& ov = forms::get<zjasanfrm>();
    ov.modeof(f) = 1;
    // The record window is opened over the caller's form, which need not be the overview, though
    // the mode is still set in the overview.
    if (const auto& w = windows()[f]; w.record) w.record(opener);
    return false;
}

} // namespace gildfern

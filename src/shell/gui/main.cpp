// The main window's load, activation, close and the wiring of its events and menus.
#include "shell/gui/main.h"

#include "app/backup.h"
#include "app/colours.h"
#include "app/gui/backupmenu.h"
#include "app/gui/changpwform.h"
#include "app/gui/colorfrm.h"
#include "app/gui/endbackup.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "app/unattended.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasanfrm.h"
#include "books/codelist.h"
#include "books/gui/codeboxes.h"
#include "books/gui/edithost.h"
#include "books/gui/gridcolours.h"
#include "books/gui/jangbufrm.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmpreview.h"
#include "ledger/gui/aboutfrm.h"
#include "ledger/gui/calbox.h"
#include "ledger/help.h"
#include "ledger/mainoptions.h"
#include "ledger/mainqueries.h"
#include "organizer/gui/addressfrm.h"
#include "organizer/gui/zilgifrm.h"
#include "organizer/gui/zmemofrm.h"
#include "platform/cellnames.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/dbwait.h"
#include "platform/guarded.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "recurring/gui/autofrm.h"
#include "recurring/gui/autofrmsave.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm.h"
#include "reports/gui/yreportfrm2.h"
#include "reports/gui/yreportfrm3.h"
#include "shell/startread.h"

#include <QAction>
#include <QBackingStore>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <array>

namespace gildfern {

main::main() : main(controlsonly{}) {
    load(nullptr);
}

main::main(controlsonly) {
    connect(this, &main::stepsposted, this, &main::runsteps, Qt::QueuedConnection);
    mainidx.list = &keeper.list();
    // A large write of another program is read beside the window, on a connection of its own.
    keeper.readaside([] { return db::beside(md().jangbuconn, md().databasekey()); },
                     [this](std::function<void()> step) { poststep(std::move(step)); });
    setObjectName(QStringLiteral("main"));
    attachsaves();
    setWindowTitle(ledger::defaultprogramname);
    buildcontrols();
    buildmenus();
    buildkeys();
    placeinputorder();
    weekname = {QString(),
                QStringLiteral("Sun"),
                QStringLiteral("Mon"),
                QStringLiteral("Tue"),
                QStringLiteral("Wed"),
                QStringLiteral("Thu"),
                QStringLiteral("Fri"),
                QStringLiteral("Sat")};
    madesize = QSize(flexgrid::twips(15240), flexgrid::twips(10830));
    resize(madesize);
    setWindowState(Qt::WindowMaximized);
    flex->setfocusrect(false);
    flex2->setfocusrect(false);
}

std::unique_ptr<main> main::controls(const QWidget* framed) {
    std::unique_ptr<main> w(new main(controlsonly{}));
    w->drawahead(framed);
    return w;
}

void main::drawahead(const QWidget* framed) {
    create();
    QBackingStore* store = backingStore();
    if (!store || !screen()) return;
    const QRect all(QPoint(), opensize(framed));
    store->resize(all.size());
    store->beginPaint(all);
    if (QPaintDevice* d = store->paintDevice()) {
        QPainter p(d);
        p.fillRect(all, palette().window());
    }
    store->endPaint();
}

main& main::adopt(std::unique_ptr<main> built, std::unique_ptr<startread::ahead> ahead) {
    main* w = forms::adopt(std::move(built));
    if (!w) return forms::get<main>(); // loaded already: the built one went
    if (!w->aheadready) w->load(std::move(ahead));
    return *w;
}

bool main::loadahead(std::unique_ptr<startread::ahead>& ahead, const QWidget* framed) {
    // A book locked is told after the check, by the load, as ever.
    if (!ahead || ahead->locked) return false;
    appstate& m = md();
    const std::array<db::connection*, 4> files{&m.masterconn, &m.setupconn, &m.jangbuconn, &m.sparebook};
    bool through = false;
    spoilt = true; // from here on the window is loaded, in part or whole
    {
        const msgbox::hold quiet;
        try {
            for (db::connection* c : files)
                if (c->isopen()) c->holdwrites(true);
            loadingahead = true;
            load(std::move(ahead));
            loadingahead = false;
            aheadbook.reset();
            try {
                if (md().jangbuconn.isopen()) {
                    const db::nowait atonce(md().jangbuconn);
                    aheadbook = {md().jangbuconn.openid(), ledger::stampof(md().jangbuconn)};
                }
            } catch (const db::error&) {
                // not known: the due check is made again once the window shows
            }
            activation();
            setAttribute(Qt::WA_DontShowOnScreen, true);
            resize(opensize(framed));
            show(); // laid out and drawn, not mapped
            repaint();
            through = !quiet.asked();
        } catch (const msgbox::held&) {
        } catch (const std::exception&) {
            // Not told here: the load after the check does it all again, and tells what fails.
        }
        loadingahead = false;
        // What was read and not yet taken by the fill goes back, for the load after the check.
        if (!through && startahead) ahead = std::move(startahead);
        // Every connection lets go, also one the load closed meanwhile: its next open takes writes.
        for (db::connection* c : files) {
            through = through && c->refusedwrites() == 0;
            try {
                c->holdwrites(false);
            } catch (const std::exception&) {
                through = false; // the file's next write tells its failure
            }
        }
    }
    aheadready = through;
    return through;
}

QSize main::opensize(const QWidget* framed) const {
    // A platform that maximises the native window at once has placed it already.
    if (const QWindow* native = windowHandle(); native && native->size() != madesize) return native->size();
    const QRect free = screen() ? screen()->availableGeometry() : QRect(QPoint(), size());
    QMargins frame;
    if (framed && framed->windowHandle()) frame = framed->windowHandle()->frameMargins();
    const int titlebar = std::max(0, frame.top() - frame.bottom());
    return QSize(free.width(), free.height() - titlebar);
}

void main::reveal() {
    // The due list the load held back, now that the user may post: before the window, as a load
    // shows it.
    // The due answer of the load ahead holds while the book is as it was then: another program may
    // have written it during the check, and the due check is made again.
    const bool moved = !asahead();
    if (dueafter || moved) md().autocheck(0, moved ? std::nullopt : std::optional<bool>(true));
    dueafter = false;
    if (!testAttribute(Qt::WA_DontShowOnScreen) || !windowHandle()) {
        forms::showmodeless(*this);
        addoptions();
        return;
    }
    // Mapping shows the window as Qt shows any: every widget marked for a whole repaint. With
    // updates off meanwhile those marks are dropped; the backing store holds the window drawn,
    // and the window system's expose shows it (and paints what changed since, if anything).
    setUpdatesEnabled(false);
    setAttribute(Qt::WA_DontShowOnScreen, false);
    windowHandle()->setVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Updates on again without the whole repaint setUpdatesEnabled(true) would ask.
    setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QWidget* c : findChildren<QWidget*>())
        if (!c->isWindow() && !c->testAttribute(Qt::WA_ForceUpdatesDisabled))
            c->setAttribute(Qt::WA_UpdatesDisabled, false);
    raise();
    activateWindow();
    addoptions();
}

QString main::colourswords(colours::colourset set) {
    return set == colours::colourset::calendar
               ? QStringLiteral(
                     "The colours of the calendar could not be read; its default colours are used.")
               : QStringLiteral(
                     "The colours of the asset windows could not be read; their default colours are used.");
}

bool main::asahead() {
    db::connection& book = md().jangbuconn;
    if (!book.isopen()) return true; // no book: nothing can be due
    if (!aheadbook || book.openid() != aheadbook->first) return false;
    try {
        const db::nowait atonce(book);
        return ledger::stampof(book) == aheadbook->second;
    } catch (const std::exception&) {
        return false; // not known now: checked again, as a load would
    }
}

void main::addoptions() {
    // Stored with the window shown, as the load stores them; the values shown are those read.
    for (const colours::colourset set : std::exchange(coloursafter, {}))
        guardedalone([set] { colours::loadcolorset(set); }, colourswords(set));
    if (orderafter) {
        orderafter = false;
        guardedalone([] { ledger::readmainorder(md().masterconn, clock::today()); },
                     QStringLiteral("The options Sort by recent Date and Use Point could not be read."));
    }
    if (setupafter) {
        setupafter = false;
        guardedalone([] { ledger::readsetup(md().setupconn); },
                     QStringLiteral("The options (program name, List Code Menu, Input Order) could not be "
                                    "read; their default values are used."));
    }
    if (incomeafter) {
        incomeafter = false;
        nameincomegroup(true);
        // The group list beside the entry shows the name now stored.
        codelistowed = true;
        followcode();
    }
}

void main::nameincomegroup(bool tell) {
    // Housekeeping nothing waits for: a book another program holds locked is named once it is
    // free, tried again each second while the same book stays open. A try of the timer's raises
    // no box: another failure then is told by the next load's try.
    db::connection& b = md().jangbuconn;
    if (!b.isopen()) return;
    bool later = b.intransaction(); // never inside a transaction of the window's own
    const QString words =
        QStringLiteral("The name of the income group (Income) could not be stored in the account book.");
    if (!later && tell)
        guardedalone([&] { later = !listcodes::nameincomegroup(b); }, words);
    else if (!later)
        try {
            later = !listcodes::nameincomegroup(b);
        } catch (const std::exception&) {
            later = false; // left for the next load, which tells it
        }
    if (later)
        QTimer::singleShot(1000, this, [this, id = b.openid()] {
            if (md().jangbuconn.isopen() && md().jangbuconn.openid() == id) nameincomegroup(false);
        });
}

void main::load(std::unique_ptr<startread::ahead> ahead) {
    // The first book and its month, when the start read them while the password was checked.
    startahead = std::move(ahead);
    // Whatever writes the open book, the list follows here (bookwritten), not in each window.
    db::setcommitnotice(&main::notewrite);
    // Kept figures another program wrote wrong while the book is open are read again, summed or
    // made anew; a failure shows in the status bar as any refresh's does, never in a box.
    md().figureschanged = [] {
        if (!forms::loaded<main>()) return;
        try {
            forms::get<main>().refresh();
        } catch (const std::exception&) {
        }
    };
    // The upkeep's clearing of the keys noted, or its notes of writes made anew, change nothing
    // listed: the list (or the month read ahead) is not read again for it.
    md().listsstand = [w = QPointer<main>(this)](appstate::stamppair before, appstate::stamppair after,
                                                 bool notesmade) {
        if (!w) return;
        db::connection& book = md().jangbuconn;
        const ledger::bookstamp from{before.first, before.second}, to{after.first, after.second};
        w->keeper.upkept(book, from, to, notesmade);
        startread::upkept(w->startahead.get(), book, from, to, notesmade);
    };
    md().skipfocus = 0;
    codepicked = 0;
    mainfirst = 0;

    const QDate today = clock::today();
    // The money format is read before the first book opens: its due check may show the due
    // list, which formats amounts with it.
    md().moneyformat = ledger::moneypattern(false);
    guardedalone(
        [&] {
            // Ahead of the check nothing is written: a missing row is read as the one the load
            // adds, and added once the window is revealed.
            std::optional<ledger::mainorder> found;
            if (loadingahead) found = ledger::findmainorder(md().masterconn);
            orderafter = loadingahead && !found;
            const ledger::mainorder order = loadingahead ? found.value_or(ledger::mainorder{})
                                                         : ledger::readmainorder(md().masterconn, today);
            Check1->setChecked(order.sortrecent);
            Check2->setChecked(order.usepoint);
            md().moneyformat = ledger::moneypattern(order);
        },
        QStringLiteral("The options Sort by recent Date and Use Point could not be read."));
    // The first book that opens is opened before the window shows; its due check may show the
    // due list. The books that could not be opened have been named.
    // Its due check too, when the book is still as the start read it.
    md().openfirstjangbu(startahead && startahead->locked ? startahead->bookpath : QString(), [&] {
        const std::optional<bool> due = startread::duenow(startahead.get(), md().jangbuconn, today);
        if (!loadingahead || !due) return due;
        dueafter = *due; // the due list shows after the check, before the window
        return std::optional<bool>(false);
    });
    comboready = 0;
    firstcell();
    {
        const QSignalBlocker b1(DTPicker1), b2(DTPicker2);
        DTPicker1->setDate(today);
        DTPicker2->setDate(QDate(today.year(), today.month(), 1));
    }
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) {
        paint::back(t, md().basecolor[7]);
        paint::fore(t, md().basecolor[8]);
    }
    // Each step on its own: one that fails is named and the load goes on with the next.
    guardedalone([&] { sbarchang(); }, QStringLiteral("The totals of the day could not be read."));
    // Ahead of the check the book is not written: a group to name is named once the window shows.
    incomeafter = false;
    if (!loadingahead)
        nameincomegroup(true);
    else
        guardedalone(
            [&] {
                try {
                    incomeafter = md().jangbuconn.isopen() && !listcodes::incomegroupnamed(md().jangbuconn);
                } catch (const db::error& e) {
                    if (e.kind() != db::faultkind::busy) throw;
                    incomeafter = true; // named, or left for later, once the window shows
                }
            },
            QStringLiteral("The name of the income group (Income) could not be stored in the account book."));
    // The combo chooses the book opened above, which is not the first when the first could not be
    // opened, and none when none could.
    guardedalone([&] { jangbuviewcombo(); }, QStringLiteral("The list of account books could not be read."));
    comboready = 1;
    md().jangbuname = combojangbu->currentText();

    // Ahead of the check a set not stored yet keeps its defaults, stored once the window shows.
    coloursafter.clear();
    for (const colours::colourset set : {colours::colourset::calendar, colours::colourset::assets})
        guardedalone(
            [&] {
                if (!loadingahead)
                    colours::loadcolorset(set);
                else if (!colours::findcolorset(set))
                    coloursafter.push_back(set);
            },
            colourswords(set));

    // Ahead of the check what is missing is read as its default, and stored once the window shows.
    setupafter = false;
    const std::optional<ledger::setupoptions> read = guarded(
        [&] {
            if (!loadingahead) return ledger::readsetup(md().setupconn);
            const ledger::foundsetup f = ledger::findsetup(md().setupconn);
            setupafter = f.missing;
            return f.options;
        },
        QStringLiteral("The options (program name, List Code Menu, Input Order) could not be read; "
                       "their default values are used."));
    const ledger::setupoptions o = read.value_or(ledger::setupoptions{});
    programname = o.programname;
    Check3->setChecked(o.autocodeview != 0);
    md().autocodeview = o.autocodeview;
    md().inputorder = o.inputorder;
    Check4->setChecked(o.inputorder != 0);
    // The value just read is stored already (readsetup fills a missing one): the load only places
    // the boxes; storing it again would write for nothing.
    placeinputorder();

    guardedalone(
        [&] {
            if (ledger::reminderreached(md().setupconn, today)) {
                md().daypagemode = 0;
                officediaryfrmpreview::showfrom(nullptr); // modal; the load goes on when it closes
            }
        },
        QStringLiteral("The reminders could not be read."));
    connectevents();
    // The items the last session ended with come back once the window shows.
    QTimer::singleShot(0, this, [this] { takekept(); });

    // Another process may write the open book while it is listed (the user's own script, a sync,
    // a restore): the keeper asks the file as the grid draws and four times a second, a look at
    // the file's header that waits for no lock, and a write found fills it again (bookwritten).
    flex->viewport()->installEventFilter(this);
    auto* filetimer = new QTimer(this);
    connect(filetimer, &QTimer::timeout, this, [this] { bookwritten(); });
    filetimer->start(250);

    auto* clocktimer = new QTimer(this);
    connect(clocktimer, &QTimer::timeout, this, &main::updateclock);
    clocktimer->start(1000);
    updateclock();
}

main::~main() {
    keeper.stopwidths(); // no pass reports to a window being taken down, none outlives it
}

void main::connectevents() {
    connect(Check1, &QCheckBox::clicked, this, &main::Check1_click);
    connect(Check2, &QCheckBox::clicked, this, &main::Check2_click);
    connect(Check3, &QCheckBox::clicked, this, &main::Check3_click);
    connect(Check4, &QCheckBox::clicked, this, &main::Check4_click);
    // A user's choice, also of the book already open (which reopens it); code that sets the
    // selection runs the switch itself.
    connect(combojangbu, &QComboBox::activated, this, &main::combojangbu_click);
    connect(DTPicker1, &QDateEdit::dateChanged, this, &main::DTPicker1_change);
    connect(DTPicker2, &QDateEdit::dateChanged, this, &main::DTPicker2_change);

    connect(flex, &flexgrid::doubleclicked, this, [this](int row, int) {
        if (row >= 1) flex_edit();
    });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        itemlistkey(
            flex, key, [this] { flex_edit(); }, [this] { flex_delete(); });
    });
    connect(flex2, &flexgrid::clicked, this, [this](int, int) { flex2_click(); });

    connect(inputsave, &QPushButton::clicked, this, &main::inputsave_click);
    for (QLineEdit* t : {Text1, Text2, Text3, Text4})
        connect(t, &QLineEdit::returnPressed, this, [this, t] { enterkey(t); });
    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(Text4, &QLineEdit::textChanged, this, &main::Text4_change);
    // The picker's write runs the change step also when the code is the one already there.
    registercodebox(1, Text4, [this] { Text4_change(); });
    Text4->installEventFilter(this);
    connect(Image2, &QToolButton::clicked, this, &main::Image2_click);
    connect(Image35, &QToolButton::clicked, this, &main::Image35_click);
    connect(calbox1, &calbox::opencalendar, this, [this] { diarymenu->trigger(); });

    // An action on the account book: while none is open it only says so.
    const auto onbook = [this](auto action) {
        return [this, action] {
            if (bookopen()) action();
        };
    };
    // Buttons that open the bank and card registers with the typed entry.
    connect(Command1, &QPushButton::clicked, this, onbook([this] { zjasanbank2::showfrommain(this); }));
    connect(Command2, &QPushButton::clicked, this, onbook([this] { zjasancard2::showfrommain(this); }));

    // ---- menus
    connect(maked, &QAction::triggered, this, &main::Image35_click);
    connect(makejang2, &QAction::triggered, this,
            [this] { forms::showmodal(forms::get<jangbufrm>(), this); });
    connect(changpwmenu, &QAction::triggered, this, [this] { changpwform::showfrom(this); });
    connect(programnamech, &QAction::triggered, this, &main::programnamech_click);
    connect(colorchmenu, &QAction::triggered, this, [this] { colorfrm::showfrom(this); });
    connect(printmenu, &QAction::triggered, this, &main::printmenu_click);
    connect(backupmenu, &QAction::triggered, this, [this] { backupmenu_Click(this); });
    connect(howreapair, &QAction::triggered, this, [] { howreapair_Click(); });
    connect(exit, &QAction::triggered, this, &main::exit_click);
    connect(searchmenu, &QAction::triggered, this, [this] { Toolbar2_click(4); });
    connect(chartmenu, &QAction::triggered, this, [this] { Toolbar2_click(5); });
    connect(help01, &QAction::triggered, this, [] { ledger::openhelp(); });
    connect(help03, &QAction::triggered, this, &main::connecthomepage);
    connect(help02, &QAction::triggered, this, [this] { aboutfrm::showfrom(this); });
    connect(willsave, &QAction::triggered, this, onbook([this] {
                autofrm::showfrom(this); // modal; this window's activation runs when it closes
                md().autocheck(0);
            }));
    connect(willsaveed, &QAction::triggered, this, onbook([this] { autofrmsave::showview(this); }));
    connect(reportview1, &QAction::triggered, this, onbook([this] { mreportfrm::showfrom(this); }));
    connect(reportview11, &QAction::triggered, this, onbook([this] { mreportfrm2::showfrom(this); }));
    connect(reportview5, &QAction::triggered, this, onbook([this] { yreportfrm3::showfrom(this); }));
    connect(reportview2, &QAction::triggered, this, onbook([this] { yreportfrm::showfrom(this); }));
    connect(reportview4, &QAction::triggered, this, onbook([this] { yreportfrm2::showfrom(this); }));
    connect(diarymenu, &QAction::triggered, this, [this] { officediaryfrm::showfrom(this); });
    connect(jasan, &QAction::triggered, this, onbook([] { zjasanfrm::showfrommain(); }));
    connect(addressmenu, &QAction::triggered, this, [this] { addressfrm::showfrom(this); });
    connect(ilgi, &QAction::triggered, this, [] { zilgifrm::showmodeless(); });
    connect(memojang, &QAction::triggered, this, [] { zmemofrm::showmodeless(); });
}

void main::activation() {
    // Once the user chose to end the run the window reads nothing more: a book another program
    // holds locked would keep the end waiting for its lock.
    if (md().exiting) return;
    guardedalone([&] {
        paintcolours();
        setWindowTitle(programname + QStringLiteral(" Ver") + md().vernum);
        alldisplaycode();
        displaygrid();
        afterstartchange();
        md().searchfrmmode = 0;
        daycalview();
        if (mainfirst == 0) {
            if (md().inputorder == 1) Text1->setFocus();
            mainfirst = 1;
        }
        const ledger::assetcounts a = ledger::readassetcounts(md().setupconn);
        Command1->setVisible(a.bank);
        Command2->setVisible(a.card);
        if (codepicked == 1 && md().inputorder == 0) setfocustext();
    });
}

bool main::bookopen() {
    if (md().jangbuconn.isopen()) return true;
    msgbox::ok(QString::fromLatin1(nobookopen));
    return false;
}

void main::paintcolours() {
    const auto& u = md().usercolor;
    for (QWidget* w :
         std::initializer_list<QWidget*>{centralWidget(), Label7, Frame1, Frame2, Frame3, Label1, Label2,
                                         Label3, Label4, Label5, Label8, Check1, Check2, Check3, Check4})
        paint::back(w, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, Check1, Check2, Check3, Check4})
        paint::fore(w, u[2]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, Label1, Label2, Label3, Label4, Label5})
        paint::fore(w, u[3]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label13, Label9, Label10, Label11, Label12, yeartext1,
                                                      yeartext2, yeartext3})
        paint::back(w, u[4]);
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3})
        paint::fore(t, u[5]);
    paint::back(Command1, u[6]);
    paint::back(Command2, u[6]);
    paintlistgrid(flex);
    paintlistgrid(flex2);
    calbox1->paintcolours();
}

void main::daycalview() {
    calbox1->daycalview();
}

void main::firstcell() {
    gildfern::firstcell();
}

QString main::makecell(int nowcol, int nowrow) const {
    return gildfern::makecell(nowcol, nowrow);
}

void main::connecthomepage() {
    ledger::connecthomepage();
}

void main::updateclock() {
    const QDateTime now = clock::now();
    SBarpanel2->setText(dates::ymd(now.date()));
    SBarpanel3->setText(now.time().toString(QStringLiteral("HH:mm")));
}

void main::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (leftas.isEmpty())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        else
            restoreGeometry(leftas);
    } else if (!visible && isVisible())
        leftas = saveGeometry();
    QMainWindow::setVisible(visible);
}

bool main::endrun() {
    // Only the exit window's Backup or Exit ends the run; its Cancel, a failed backup and a way out
    // of it other than its buttons while a last copy is at stake leave the program running with the
    // book open. A close of this window while the exit window is up changes nothing.
    if (forms::loaded<endbackup>() && forms::get<endbackup>().isVisible()) return false;
    // An item handed over with F5 lands first; one still held for the book is told (given back when
    // the boxes are empty), and the run goes on, unless the user chooses to keep it for the next
    // start (kept below, once the end is certain).
    if (!leavebook(true)) return false;
    if (endbackup::showfrom(this) == endbackup::left::closed && md().exitcancel == 0 &&
        backup::heldonlyrun().isEmpty()) {
        // Closed by the window manager with nothing at stake, and Cancel never chosen: the main
        // window ends the program, as after Exit.
        md().exiting = true;
        endprogram(0);
    }
    if (!programending()) return false;
    keepheld(false); // what is still held comes back at the next start
    if (md().jangbuconn.isopen()) md().closejangbu();
    endprogram(0);
    return true;
}

void main::exit_click() {
    endrun();
}

void main::closeEvent(QCloseEvent* e) {
    // The exit window decides; Cancel keeps the window open.
    e->ignore();
    endrun();
}

bool main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label13 && event->type() == QEvent::Resize) fitstrip();
    if (watched == flex->viewport() && event->type() == QEvent::Paint) {
        // A paint only asks; the refill, or the word that the book is busy, follows after it.
        const auto found = keeper.poll(md().jangbuconn, listview());
        if (found == ledger::listkeeper::news::refill ||
            (found == ledger::listkeeper::news::busy && !busyshown))
            notewrite();
    }
    if (watched == Text4 && event->type() == QEvent::FocusIn) {
        // Only a move of the focus inside the window counts, not the window becoming active
        // again after a message box or another program.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, &main::Text4_gotfocus, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace gildfern

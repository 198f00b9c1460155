#pragma once
// The main window: the ledger of the open account book with its totals, the entry panel with
// its code list, the account-book switch, the options, the calendar box and the menus that open
// every other window. It stays open from the login to the end of the run.
#include "app/colours.h"
#include "ledger/entry.h"
#include "ledger/ledgergrid.h"
#include "ledger/ledgerlist.h"
#include "ledger/listing.h"
#include "ledger/listkeeper.h"
#include "ledger/pendingsave.h"
#include "platform/gui/form.h"
#include "platform/keyderiver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QTimer;
class QToolButton;

namespace gildfern {

class calbox;
class datebox;
class flexgrid;
namespace startread {
struct ahead;
}

class main : public QMainWindow, public form {
    Q_OBJECT
  public:
    main(); // the controls, then the load
    ~main() override;
    // The controls alone, with nothing read and nothing shown: the start builds them while the
    // password is checked. adopt() makes them the main window and loads it, as main() does, with
    // what the start read beside the check (`ahead`, may be null), which the load and the first
    // fill take when the book is still as it was read. The main window loaded already takes
    // neither: it stays as it is. `framed` is a window the window manager framed (see opensize).
    static std::unique_ptr<main> controls(const QWidget* framed);
    static main& adopt(std::unique_ptr<main> built, std::unique_ptr<startread::ahead> ahead);
    // Beside the check, when the start has nothing to tell (the first book read, nothing due):
    // loads the built controls with `ahead` as adopt() would, fills them as the first showing
    // does, and lays out and draws the whole window at the size it opens at, all unmapped;
    // nothing is written (every write is refused and counted) and nothing shown (any box or
    // window asked for is held). True when it got through: adopt() then takes the window as it
    // is and reveal() puts it on screen. False when it did not start, or when something was to be
    // written or shown: then the window is spoilt, to be dropped, and the load is done again, in
    // the open, after the check, with `ahead` when it was given back (not yet taken by the fill;
    // otherwise the book it read is to be closed with the window).
    bool loadahead(std::unique_ptr<startread::ahead>& ahead, const QWidget* framed);
    bool loadedahead() const { return aheadready; }
    bool spoiltahead() const { return spoilt && !aheadready; }
    // Maps the window loaded ahead as it was drawn: the window system shows what was drawn, and
    // only what changed since is painted again.
    void reveal();

    // Repaints from the user colours and refills the grid, the totals, the code list, the
    // calendar box and the "Account" and "Card" buttons.
    void activation() override;

    // ---- public procedures used by other windows
    // Refills the totals strip, the month caption, the ledger grid with its row keys, and the
    // status bar.
    void displaygrid();
    // Empties the grid, the totals and the day sums (and the code list when no book is open).
    void clearledger();
    // Rewrites the status bar's day sums for the input date.
    void sbarchang();
    // Names the income group of the open book; tell: a failure other than a lock is told.
    void nameincomegroup(bool tell);
    // Starts the desktop calculator.
    void cal_shell();
    // The code list: the named sub lists starting with the code box's text (the groups when it
    // is empty), or the named groups.
    void displaycode();
    void alldisplaycode();
    // After a code was picked with "Input Order" unticked: focus Income or Expense by the code.
    void setfocustext();
    // Refills the account-book combo and the book list keeping the selected position (or
    // selecting the first book); either reopens the selected book through combojangbu_click.
    void jangbuviewcombo();
    void jangbuviewcombo2();
    // The book switch. Raised by every choice of the user in combojangbu, the book already open
    // included; code that sets the selection calls it itself.
    void combojangbu_click();
    // The code box's change step; runs on every change of Text4's text (the picker's write
    // included).
    void Text4_change();
    // Redraws the calendar box for its chosen day.
    void daycalview();
    // Spreadsheet cell names (column and row from 1).
    void firstcell();
    QString makecell(int nowcol, int nowrow) const;
    // The ledger's spreadsheet export of the listed rows.
    void make_jangbu_excel();
    // Opens the maker's home page.
    void connecthomepage();

    // ---- event steps, callable as the events run them
    void inputsave_click(); // the save (also F5)
    void Check1_click();
    void Check2_click();
    void Check3_click();
    void Check4_click();
    void programnamech_click();
    void DTPicker1_change();
    void DTPicker2_change();
    void flex_delete();              // Delete key and toolbar button 1
    void flex_edit();                // Enter, double click and toolbar button 2
    void Toolbar2_click(int button); // buttons 1..6
    void flex2_click();
    void Image2_click();  // also F7
    void Image35_click(); // also F6
    void printmenu_click();
    void exit_click();
    // Before the open book is left, opened anew or initialised, or the run ends: the items handed
    // over with F5 land first. False when one of them is still held for the book (told): the book
    // stays open and the run goes on.
    [[nodiscard]] bool leavebook(bool ending = false); // ending: the run's end (pendingsave::leave)
    // The session ends (SIGTERM, SIGHUP, SIGINT, SIGQUIT): the items waiting for the book are waited for and
    // what is still held is kept for the next start, then the run ends as the exit window ends it, without a
    // question: a last copy is kept by a backup.
    void sessionend();
    // The display went away and the process is ending: the same, without the event loop.
    void displaygone();

    // ---- controls
    QCheckBox* Check1; // "Sort by recent Date"
    QCheckBox* Check2; // "Use Point"
    QCheckBox* Check3; // "List Code Menu"
    QCheckBox* Check4; // "Input Order"
    QGroupBox* Frame1; // "Input"
    QGroupBox* Frame2; // "Select Data Input Date"
    QGroupBox* Frame3; // "Select Account Book"
    QComboBox* combojangbu;
    QLabel* Label8;
    datebox* DTPicker1; // the input date
    QLabel* Label1;
    QLabel* Label7;
    datebox* DTPicker2; // the start date of the ledger grid
    flexgrid* flex;     // the ledger grid
    QToolBar* Toolbar2;
    QLabel* Label13; // the totals strip's background
    QLabel* Label9;  // "This Month(Apr 2000) "
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLineEdit* yeartext1; // month income
    QLineEdit* yeartext2; // month expense
    QLineEdit* yeartext3; // current balance
    QLabel* SBarpanel1;   // status bar panels: day sums, date, time
    QLabel* SBarpanel2;
    QLabel* SBarpanel3;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Text1; // Item
    QLineEdit* Text2; // Income
    QLineEdit* Text3; // Expense
    QLineEdit* Text4; // List Code
    QPushButton* inputsave;
    QPushButton* Command1; // "Account"
    QPushButton* Command2; // "Card"
    QToolButton* Image2;   // opens the list-code picker
    QToolButton* Image35;  // opens the list-code editor
    flexgrid* flex2;       // the code list
    calbox* calbox1;       // the calendar box (Toolbar1, Image3, caltext, caltext2)

    // Menu entries, by their names.
    QAction *maked, *willsave, *willsaveed, *makejang2, *changpwmenu, *programnamech, *colorchmenu,
        *printmenu, *backupmenu, *howreapair, *exit;
    QAction *searchmenu, *chartmenu;
    QAction *reportview2, *reportview1, *reportview11, *reportview4, *reportview5;
    QAction *diarymenu, *jasan;
    QAction *addressmenu, *ilgi, *memojang;
    QAction *help01, *help03, *help02;

    // ---- form state
    QString programname;
    int mainfirst = 0;           // 1 once the first activation has finished
    int comboready = 0;          // 1 once the load has filled the book combo
    int codepicked = 0;          // the code box opened the picker on getting the focus
    std::int64_t editfrmnum = 0; // key handed to the entry editor
    // The key of the entry on each grid row (index = grid row; entry 0 unused), those of the
    // last fill.
    ledger::rowkeys mainidx;
    std::array<QString, 8> weekname; // 1..7: "Sun".."Sat"

    // The rows the last fill listed, in display order (row k is grid row k + 1).
    const ledger::listing& listed() const { return keeper.list(); }
    // Waits for the column widths of the last fill, which are found in the background, and
    // fits the grid to them, and for a write being read or a list being filled beside the window,
    // which the list then takes (finishpending), or only waits for them to be found (waitwidths:
    // the grid takes them when the event loop next runs).
    void finishpending();
    // A list being filled or a write being read beside the window, not yet taken (its widths aside).
    bool listpending() const { return keeper.pending(); }
    void waitwidths() { keeper.waitwidths(); }
    // Waits for the keys of the listed books to be derived (they are, in the background, each
    // time the book list is read), so that a switch to any of them derives none.
    void waitkeys() { bookkeys.wait(); }

    // Opens maximised the first time; hidden (while Search or Chart is open) and shown again, it
    // comes back as it was left. A window manager drops a withdrawn window's maximised state, so
    // the state is kept here.
    void setVisible(bool visible) override;

  signals:
    void stepsposted(QPrivateSignal); // by poststep, on any thread

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct controlsonly {};
    explicit main(controlsonly);
    void load(std::unique_ptr<startread::ahead> ahead);
    // Makes the window's surface beside the password check, unmapped, and its backing store at the
    // size the window opens at, drawn to once and never flushed: nothing shows. The first paint
    // after the check then draws into memory already at hand; on a display its first touch of a
    // fresh backing store was most of that paint, whatever it drew. At that very size, a window
    // loaded beside the check neither frees nor takes that memory again while the check runs.
    void drawahead(const QWidget* framed);
    // The size the window opens at, maximised: the screen's free area less the title bar of the
    // window manager's frame, as `framed` (a window it framed) shows it; a maximised window keeps
    // no side borders. A size that misses costs one paint more when the window opens.
    QSize opensize(const QWidget* framed) const;
    QSize madesize;            // before it is maximised
    bool spoilt = false;       // loadahead began
    bool aheadready = false;   // loaded, filled and drawn beside the check (loadahead)
    bool loadingahead = false; // in loadahead's load
    bool dueafter = false;     // entries were due as the load ahead found them: reveal shows them
    // Options the load ahead found missing (it writes nothing): reveal stores them as a load does.
    bool orderafter = false;                      // the row of "Sort by recent Date" and "Use Point"
    bool setupafter = false;                      // the program name, "List Code Menu" or "Input Order"
    std::vector<colours::colourset> coloursafter; // the colours of the calendar or the asset windows
    bool incomeafter = false;                     // the name of the income group, in the book
    // The book's open and stamp as the load ahead left it, and whether it is so still.
    std::optional<std::pair<std::uint64_t, ledger::bookstamp>> aheadbook;
    bool asahead();
    static QString colourswords(colours::colourset set);
    void addoptions();
    // True when an account book is open. Otherwise the user is told, once, that none is open, and
    // the action that asked does nothing else: every action of this window that needs the book
    // asks here first.
    bool bookopen();
    // Every row the list shows, read so that they are the rows on screen; nothing when they
    // could not be read (told, after `words`).
    std::optional<std::vector<ledger::row>> rowsshown(const QString& words);
    // Refills the account-book combo and the book list and selects position `at` (the first when
    // beyond the list), which opens the book there; with `at` < 0 no book is chosen or opened.
    void fillcombo(int at);
    // Derives the keys of the listed books in the background (the open one's too: the width
    // thread opens its own connection to it).
    void derivekeys();
    void buildcontrols();
    void buildmenus();
    void buildkeys();
    void connectevents();
    void paintcolours();
    void placeinputorder();
    void fitstrip(); // the totals strip's least size: its figures whole, its captions on one line
    // fitstrip when what it fits by changed since it last ran: the month caption, a figure's width
    // or the strip's own (a followed write most often changes a figure within its width).
    void refitstrip();
    std::array<int, 4> stripwidths() const;
    QString stripcaption;
    std::array<int, 4> stripfitted{-1, -1, -1, -1};
    void afterstartchange(); // the focus step that follows a change of the start date
    void enterkey(QLineEdit* box);
    void Text4_gotfocus();
    // The code list follows the code box without waiting for another program's commit: a locked
    // book leaves it as it is and it follows a moment later (codelistowed).
    void followcode();
    bool codelistowed = false;
    bool codelistqueued = false;
    void openpicker();
    // The items handed over with F5 that met another program's lock: their one owner, which tries
    // them again every moment, holds those that could not land until the boxes are empty and gives
    // them back there one at a time (putback), and is asked before the book is left (leavebook).
    // The boxes take the next item meanwhile; the status bar says what is held the whole time
    // (savingnote, in place of the day sums).
    ledger::pendingsave saves;
    QLabel* savingnote = nullptr;
    void attachsaves();
    void holdforbook(ledger::handed h);
    void showsaving(bool before = false);
    void saved(const ledger::savetry& t, bool typed);
    void putback(const ledger::pendingsave::ended& e);
    // The held items of the session's end kept in the data folder for the next start, and said.
    void keepheld(bool loop);
    void takekept();
    bool endrun();                   // the exit window; false when the run goes on
    QVBoxLayout* stripbox = nullptr; // the totals strip's layout inside Label13: its two rows
    QHBoxLayout* monthrow = nullptr; // the month caption, where the figures' row is short of room
    QHBoxLayout* strip = nullptr;    // the figures' row with their captions
    QByteArray leftas;               // the geometry and state at the last hide; empty before the first
    void updateclock();
    // The grid fill in its steps: the totals strip for a start date, the grid from the list, and
    // the changes in place after a save or a start-date move (listsaved, listmoved; false: the
    // list is read again). The list and what decides that it is stale live in `keeper`.
    ledger::totals showtotals(const QDate& from);
    void showtotals(const QDate& from, const ledger::totals& t);
    void showlist();
    // The grid after its list changed in place (a save, another program's write followed): the
    // rows it gained or lost and every cell drawn anew, its columns measured again, never the grid
    // set up anew (its model reset, the scroll bars and every section made again).
    void showchanged();
    ledger::listkeeper::view listview() const;
    bool listsaved(std::int64_t key, const ledger::bookstamp& before);
    bool listmoved();
    void fill(bool widthslater);
    void startwidths();
    // The keeper's steps posted from the width thread, run here in their order. They are handed
    // over under a lock of our own: Qt's event queue syncs in ways a thread checker cannot see.
    // What crosses the queue is only stepsposted, connected to runsteps (queued, the window its
    // context: a call queued to a window gone is dropped); a functor queued from the width
    // thread would itself be made there and read here past the checker's sight.
    std::mutex stepslock;
    std::vector<std::function<void()>> steps;
    void poststep(std::function<void()> step); // any thread
    void runsteps();
    // After every committed write of the process (on the committing thread) and when the list
    // finds its book written: queues one bookwritten.
    static void notewrite();
    // Asks the keeper whether the list is still the book (the file timer, the paint, a write
    // notice) and follows without a box: refilled, or the status bar says the book is busy.
    void bookwritten();
    // The list follows what the window wrote (refresh), else it is filled anew unless the book is busy.
    void refreshorfill();
    // Refills without waiting for a lock; false: the list stays as it was (status bar told).
    bool refresh();
    bool copying = false; // print or export reads the list's rows (a progress dialog runs)
    void tellbusy();
    // The row the user chose is still as listed; otherwise says so (one box) and refills.
    bool stillasseen(const ledger::row& seen);

    // The book's month as the start read it beside the password check, taken by the first fill.
    std::unique_ptr<startread::ahead> startahead;
    ledger::listkeeper keeper{&main::notewrite}; // also the grid's texts, made as the grid draws them
    db::keyderiver bookkeys;                     // the listed books' keys, derived ahead
    bool busyshown = false;                      // the status bar says the book is busy
    QGridLayout* panel = nullptr;                // the entry boxes and their labels
};

} // namespace gildfern

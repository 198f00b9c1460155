/*
 * Shows the user's colours as pairs of swatches and keeps three things in step: md().usercolor,
 * the stored setting and the swatch on screen. The constructor builds the tabs from lists of entry
 * numbers, and the same number indexes Picture1, picgi1 and usercolor. A click on a current swatch
 * leads to callcolor(), one on a default swatch to picgi1_Click(), and the Set Default buttons to
 * resetset(). Each of them changes the shared colour and then repaints from it through
 * paintswatch(), so a swatch shows what the program holds in memory even when storing failed.
 */
#include "app/gui/colorfrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace gildfern {

namespace {

using colours::colourset;

// A picture box that reports a click.
class swatch : public QLabel {
  public:
    // The callbacks passed in capture the form. It outlives the swatch, because the swatch sits on
    // a page that the form owns through the tab widget.
    swatch(const QString& name, int width, std::function<void()> click, QWidget* parent)
        : QLabel(parent), onclick(std::move(click)) {
        setObjectName(name);
        setFixedSize(width, 39);
        // A plain line on every side: a sunken panel's light right and bottom edges vanish
        // against a light colour, and the narrow default swatch then reads as cut off.
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        QPalette p = palette();
        // A plain frame is drawn in the WindowText colour, so this makes the border grey.
        // paint::back() later sets Window, Base and Button and leaves the border as it is.
        p.setColor(QPalette::WindowText, QColor(128, 128, 128));
        setPalette(p);
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The click counts on release and only with the pointer still inside, so a press can be
        // abandoned by dragging off the swatch.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onclick();
    }

  private:
    std::function<void()> onclick;
};

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = plainlabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget* hints(QWidget* parent) {
    auto* l = plainlabel(QStringLiteral("Color can be changed by selected the Current box.\n"
                                        "Selecting the Default box, Current changes to default.\n"
                                        "Selecting the Set Default will change all Current to\n"
                                        "Default"),
                         parent);
    paint::fore(l, colours::rgb(0, 0, 192));
    return l;
}

} // namespace

colorfrm::colorfrm()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("colorfrm"));
    setWindowTitle(QStringLiteral("Change Color"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    const QColor border = QApplication::palette().color(QPalette::Midlight);

    // One column of rows under its headings; the rows are the given entries, top to bottom.
    auto column = [&](QWidget* page, const std::vector<int>& list) {
        auto* g = new QGridLayout;
        g->setSpacing(3);
        g->addWidget(heading(QStringLiteral("Description"), page), 0, 0);
        g->addWidget(heading(QStringLiteral("Current"), page), 0, 1);
        g->addWidget(heading(QStringLiteral("Default"), page), 0, 2);
        int row = 1;
        for (int e : list) {
            auto* d = new QTextEdit(page);
            d->setObjectName(QStringLiteral("Text%1").arg(e));
            d->setReadOnly(true);
            d->setFixedSize(225, 39);
            d->setFrameShape(QFrame::NoFrame);
            d->document()->setDocumentMargin(1); // three lines fit the row
            QFont small = d->font();
            small.setPointSizeF(small.pointSizeF() * 0.9);
            d->setFont(small);
            d->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            d->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            QPalette p = d->palette();
            p.setColor(QPalette::Base, border);
            d->setPalette(p);
            // The description is looked up by entry number; an entry that userentries() does not
            // list keeps an empty box.
            for (const colours::userentry& u : colours::userentries())
                if (u.entry == e) d->setPlainText(QString::fromUtf8(u.text));
            // setAlignment() works on the selected paragraphs, so the text must be set and fully
            // selected first for every line to move right. Moving the cursor to the start then
            // drops the selection and brings the first line into view.
            d->selectAll();
            d->setAlignment(Qt::AlignRight);
            d->moveCursor(QTextCursor::Start);
            // The entry number is captured by value, since the loop variable is gone by the time
            // of a click. The highest number listed below is 51, the last slot of the 52 in each
            // array.
            Picture1[e] = new swatch(
                QStringLiteral("Picture1_%1").arg(e), 53, [this, e] { callcolor(e); }, page);
            picgi1[e] = new swatch(
                QStringLiteral("picgi1_%1").arg(e), 31, [this, e] { picgi1_Click(e); }, page);
            g->addWidget(d, row, 0);
            // Centred under their headings: a narrow swatch at the left of a wider column
            // reads as cut off.
            g->addWidget(Picture1[e], row, 1, Qt::AlignHCenter);
            g->addWidget(picgi1[e], row, 2, Qt::AlignHCenter);
            ++row;
        }
        // The row counter is now one past the last entry, and the stretch there takes up spare
        // height so that the rows stay together at the top. For {11, 12} the entries fill rows 1
        // and 2, and row 3 stretches.
        g->setRowStretch(row, 1);
        return g;
    };
    auto setbutton = [&](QWidget* page, const char* name) {
        auto* b = new QPushButton(QStringLiteral("Set Default"), page);
        b->setObjectName(QLatin1String(name));
        // Left auto-default, the button could be pressed by Enter and reset a whole colour set.
        b->setAutoDefault(false);
        return b;
    };

    // "Main": entries 1 to 10 on the left, 11 and 12 at the top of the right column.
    {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        h->addLayout(column(page, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        h->addSpacing(12);
        auto* right = new QVBoxLayout;
        right->addLayout(column(page, {11, 12}), 0);
        right->addWidget(hints(page));
        right->addStretch();
        Command1 = setbutton(page, "Command1");
        right->addWidget(Command1, 0, Qt::AlignLeft);
        h->addLayout(right);
        SSTab1->addTab(page, QStringLiteral("Main"));
    }
    // "Calendar": entries 29 and 30 stand in a hidden second column.
    {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        h->addLayout(column(page, {21, 22, 23, 24, 25, 26, 27, 28, 31, 32}));
        auto* hidden = new QWidget(page);
        hidden->setObjectName(QStringLiteral("Frame29"));
        hidden->setLayout(column(hidden, {29, 30}));
        // The swatches inside are still created, so painting entries 29 and 30 finds a widget in
        // both arrays. An explicit hide() also lasts when the page itself is shown.
        hidden->hide();
        h->addWidget(hidden);
        h->addSpacing(12);
        auto* right = new QVBoxLayout;
        right->addWidget(hints(page));
        right->addStretch();
        Command2 = setbutton(page, "Command2");
        right->addWidget(Command2, 0, Qt::AlignLeft);
        h->addLayout(right);
        SSTab1->addTab(page, QStringLiteral("Calendar"));
    }
    // "Assets management"
    {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        // The list gives the order on screen, not numeric order: 46 comes after 49. Entry 48 has
        // no row, so its slots in both arrays stay null.
        h->addLayout(column(page, {41, 42, 43, 44, 45, 47, 49, 46, 50, 51}));
        h->addSpacing(12);
        auto* right = new QVBoxLayout;
        right->addWidget(hints(page));
        right->addStretch();
        Command3 = setbutton(page, "Command3");
        right->addWidget(Command3, 0, Qt::AlignLeft);
        h->addLayout(right);
        SSTab1->addTab(page, QStringLiteral("Assets management"));
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    setFixedSize(sizeHint().expandedTo(QSize(675, 514))); // 10125 x 7710 twips at least
    paint::centre(this);
}

void colorfrm::showfrom(form* opener) {
    // The window is not unloaded here, so it is activation() that brings the swatches up to date
    // at a later showing.
    forms::showmodal(forms::get<colorfrm>(), opener);
}

void colorfrm::paintswatch(int i) {
    // A slot without a swatch, such as 48, is skipped. The index must already lie within both
    // Picture1 and usercolor.
    if (Picture1[i]) paint::back(Picture1[i], md().usercolor[i]);
}

void colorfrm::activation() {
    for (const colours::userentry& u : colours::userentries()) {
        paintswatch(u.entry);
        paint::back(picgi1[u.entry], u.defaultcolour);
    }
}

void colorfrm::callcolor(int myindex) {
    // The dialog starts without the entry's colour.
    const std::optional<QColor> c = dialogs::pickcolour(QColor(), this);
    if (!c || !c->isValid()) return;
    // This bound covers usercolor and the one below covers Picture1; the two are checked apart, so
    // a colour without a swatch slot can still be changed and stored.
    if (myindex < 0 || myindex >= int(md().usercolor.size())) return;
    // The new value must be in place before storecolor(), which is given only the entry number.
    md().usercolor[myindex] = paint::value(*c);
    if (myindex < int(Picture1.size())) paintswatch(myindex);
    try {
        colours::storecolor(myindex);
    } catch (...) {
        // The entry keeps its new colour for this run, as a reset does; the user is told.
        tellcurrent(QStringLiteral("The colour could not be stored."));
    }
}

void colorfrm::picgi1_Click(int i) {
    try {
        colours::resetcolor(i);
    } catch (...) {
        tellcurrent(QStringLiteral("The colour could not be stored."));
    }
    // Runs after success and failure alike, so the swatch shows whatever resetcolor() left in
    // usercolor.
    paintswatch(i);
}

void colorfrm::resetset(colours::colourset s) {
    try {
        colours::resetcolorset(s);
    } catch (...) {
        tellcurrent(QStringLiteral("The colours could not be stored."));
    }
    // The whole set is repainted even after an exception, because the colours in memory may have
    // changed before storing failed.
    for (int e : colours::setentries(s))
        paintswatch(e);
}

void colorfrm::Command1_Click() {
    resetset(colourset::general);
}
void colorfrm::Command2_Click() {
    resetset(colourset::calendar);
}
void colorfrm::Command3_Click() {
    resetset(colourset::assets);
}

} // namespace gildfern

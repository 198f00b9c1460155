/*
 * Builds a fixed-size dialog with an icon drawn in code, the product texts and an Ok button, and
 * opens the home page when the maker line is clicked. The constructor makes, fills and lays out
 * the widgets; the window, text and button colours are set later, in activation. showfrom runs one
 * whole showing: it gets the form, shows it modally and unloads it. A click on label4 arrives
 * through eventFilter, a click on the button through its signal, and the button ends the showing.
 */
#include "ledger/gui/aboutfrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "ledger/help.h"
#include "platform/gui/controls.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

// Two overlapping table windows.
QPixmap tablesicon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height:
    // the table at (1, 1) sized 20 x 19 spans x 1 to 21 and y 1 to 20. The bar starts one pixel in
    // and is one narrower than r, so it fills the inside and leaves the outline showing.
    const auto table = [&p](QRect r, QColor bar) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.fillRect(r.x() + 1, r.y() + 1, r.width() - 1, 4, bar);
        p.setPen(QColor(150, 150, 150));
        // For the table at y 1, bottom() is 19, so the row lines fall at y 10, 14 and 18.
        for (int y = r.y() + 9; y < r.bottom(); y += 4)
            p.drawLine(r.x() + 1, y, r.right() - 1, y);
        p.drawLine(r.x() + r.width() / 3, r.y() + 5, r.x() + r.width() / 3, r.bottom() - 1);
    };
    // Drawn first, so that the second table covers its lower right corner.
    table(QRect(1, 1, 20, 19), QColor(40, 90, 170));
    table(QRect(10, 11, 20, 19), QColor(40, 140, 70));
    return pm;
}

QFrame* hline(QWidget* parent, colour c, int thickness) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("Line1"));
    // No frame is drawn: the line is the widget's own background, seen at the fixed height.
    f->setFrameShape(QFrame::NoFrame);
    f->setFixedHeight(thickness);
    paint::back(f, c);
    return f;
}

} // namespace

QString aboutfrm::description() {
    const char* lines[] = {"Gildfern is a Personal finance management soft",
                           "ware system that allows the user to create many acount ",
                           "books, settle accounts through List Code, and allows search",
                           "for item or amount by date, and provides a visual graph of a ",
                           "years montly Income/Expense."};
    QString text;
    for (const char* l : lines)
        text += QString::fromLatin1(l) + QStringLiteral("\n\n"); // each line followed by an empty line
    return text;
}

aboutfrm::aboutfrm()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("aboutfrm"));
    picIcon = plainlabel(QString(), this);
    label1 = plainlabel(QString(), this);
    label2 = plainlabel(QString(), this);
    Text1 = new QPlainTextEdit(this);
    Line1[1] = hline(this, colours::rgb(128, 128, 128), 1);
    Line1[0] = hline(this, colours::rgb(255, 255, 255), 2);
    label4 = plainlabel(QString(), this);
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    label1->setObjectName(QStringLiteral("label1"));
    label2->setObjectName(QStringLiteral("label2"));
    Text1->setObjectName(QStringLiteral("Text1"));
    label4->setObjectName(QStringLiteral("label4"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    picIcon->setPixmap(tablesicon());
    picIcon->setFixedSize(32, 32);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus); // Enter and Esc reach the window's buttons
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setFixedSize(355, 121); // 5325 x 1815 twips
    Text1->setPlainText(description());
    label4->setText(QStringLiteral("Manufacturer : Tessaly\nHomepage : ") + ledger::homepageaddress);
    label4->setToolTip(QStringLiteral("클릭하면 홈페이지로 연결됩니다."));
    label4->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is picked up in eventFilter.
    label4->installEventFilter(this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setFixedSize(106, 23); // 1587 x 345 twips
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* names = new QVBoxLayout;
    names->addWidget(label1);
    names->addWidget(label2);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(14, 12, 8, 10);
    g->setHorizontalSpacing(22);
    g->addWidget(picIcon, 0, 0, Qt::AlignTop);
    g->addLayout(names, 0, 1);
    g->addWidget(Text1, 1, 0, 1, 3);
    auto* separator = new QVBoxLayout;
    // No gap between the grey and the white line, so that they read as one groove.
    separator->setSpacing(0);
    separator->addWidget(Line1[1]);
    separator->addWidget(Line1[0]);
    g->addLayout(separator, 2, 0, 1, 3);
    g->addWidget(label4, 3, 0, 1, 2);
    g->addWidget(cmdOK, 3, 2, Qt::AlignRight | Qt::AlignVCenter);
    g->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    setWindowTitle(QStringLiteral("Gildfern Information"));
    label2->setText(QStringLiteral("Version : Ver ") + md().vernum);
    label1->setText(QStringLiteral("Name: Gildfern"));
    // The label texts are all set by now, so the size is settled before the window is centred.
    adjustSize();
    paint::centre(this);
}

void aboutfrm::showfrom(form* opener) {
    // The unload follows the modal showing, so the next call builds the window again and reads
    // md().vernum afresh.
    forms::showmodal(forms::get<aboutfrm>(), opener);
    forms::unload<aboutfrm>();
}

void aboutfrm::activation() {
    const colour back = colours::rgb(244, 250, 255);
    const colour text = md().basecolor[4];
    paint::back(this, back);
    // The separator lines are left out: painting them here would wipe the grey and white that
    // hline gave them.
    for (QWidget* w : std::initializer_list<QWidget*>{label1, label2, label4, Text1}) {
        paint::back(w, back);
        paint::fore(w, text);
    }
    paint::back(cmdOK, md().basecolor[12]);
}

void aboutfrm::cmdOK_Click() {
    done(0);
}

void aboutfrm::label4_Click() {
    ledger::connecthomepage();
}

bool aboutfrm::eventFilter(QObject* o, QEvent* e) {
    // Returning true ends the handling of the release here; other events go on to QDialog.
    if (o == label4 && e->type() == QEvent::MouseButtonRelease) {
        label4_Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace gildfern

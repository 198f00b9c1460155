/*
 * Adds an address or edits one in ten boxes, on behalf of the address book window. That window
 * holds the shared state: its titles become the labels here, and its mode and address number, set
 * before this window is shown, decide between an empty form and a loaded address. The boxes are
 * gathered into one array in field order, checked and saved, and the book's list is then read
 * again. After an add the window stays open for the next address; after an edit it closes.
 */
#include "organizer/gui/addressfrmsub.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "organizer/gui/addressfrm.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/lineends.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace gildfern {

addressfrmsub::addressfrmsub() {
    setObjectName(QStringLiteral("addressfrmsub"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(6720), flexgrid::twips(5610));
    buildcontrols();
    paint::centre(this);
}

void addressfrmsub::buildcontrols() {
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto label = [this](const char* name, const char* text) {
        auto* l = named(new QLabel(QString::fromLatin1(text), Frame1), name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Label numbers do not follow the field order: Label2 belongs to the first field and Label1 to
    // the second. These texts last until activation puts in the user's titles.
    Label2 = label("Label2", "Name:");
    Label1 = label("Label1", "Cell Phone:");
    Label3 = label("Label3", "Phone 1:");
    Label4 = label("Label4", "Phone 2:");
    Label5 = label("Label5", "Fax:");
    Label6 = label("Label6", "E-mail:");
    Label7 = label("Label7", "Homepage:");
    Label8 = label("Label8", "Address:");
    Label9 = label("Label9", "Zip code:");
    Label10 = label("Label10", "Memo:");
    Label10->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label11 = named(new QLabel(QStringLiteral("* required"), Frame1), "Label11");
    paint::fore(Label11, 255 + 256 * 128);

    const char* names[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"};
    // The three arrays run in step: entry i is the box, name and length limit of field i. The
    // name's limit is the constant the book's grid also uses for its name column.
    const int limits[] = {organizer::namechars, 25, 25, 25, 25, 50, 125, 75, 7};
    // The addresses of the members are kept, so that the loop below can store each new box in its
    // member.
    QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9};
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    for (int i = 0; i < 9; ++i) {
        *boxes[i] = named(new QLineEdit(Frame1), names[i]);
        limitlength(*boxes[i], limits[i]);
    }
    Text10 = named(new QPlainTextEdit(Frame1), "Text10");
    // Tab goes on to the next control here and puts no tab character into the memo.
    Text10->setTabChangesFocus(true);
    Text10->setFixedHeight(flexgrid::twips(1215));
    for (QWidget* b : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8,
                                                      Text9, Text10}) {
        b->setFont(bold);
        paint::back(b, 0xFFFFFF);
        paint::fore(b, 128 + 256 * 128 + 65536 * 255);
    }
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    // Qt makes push buttons in a dialog auto-default, which would let Return press this one and
    // save too early.
    inputsave->setAutoDefault(false);
    inputsave->setFixedSize(flexgrid::twips(1995), flexgrid::twips(465));

    auto* grid = new QGridLayout(Frame1);
    const std::array<QLabel*, organizer::naddressfields> ls = labels();
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(ls[i], i, 0);
        grid->addWidget(*boxes[i], i, 1);
    }
    grid->addWidget(Label11, 0, 2);
    grid->addWidget(ls[9], 9, 0);
    // The memo spans columns 1 and 2; column 2 is otherwise used only by the "* required" note in
    // row 0.
    grid->addWidget(Text10, 9, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1, 1);
    all->addWidget(inputsave, 0, Qt::AlignHCenter);

    // The memo box gets no filter, so Return starts a new line there.
    for (QLineEdit* b : lines())
        b->installEventFilter(this);
    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { inputsave_click(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { reject(); });
}

// The position is the field number, which boxes, textdisplay and eventFilter rely on; a change of
// order would save texts under the wrong fields.
std::array<QLineEdit*, 9> addressfrmsub::lines() const {
    return {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9};
}

std::array<QLabel*, organizer::naddressfields> addressfrmsub::labels() const {
    return {Label2, Label1, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10};
}

std::array<QString, organizer::naddressfields> addressfrmsub::boxes() const {
    std::array<QString, organizer::naddressfields> b;
    const auto ls = lines();
    for (int i = 0; i < 9; ++i)
        b[i] = ls[i]->text();
    // The memo is converted on its way out, as textdisplay converts it with boxed on its way in.
    b[9] = lineends::stored(Text10->toPlainText());
    return b;
}

// Return works as a "next field" key: from box i to box i + 1, and from the ninth (i = 8) to the
// memo. The key is then used up and goes no further.
bool addressfrmsub::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto ls = lines();
            for (int i = 0; i < 9; ++i)
                if (watched == ls[i]) {
                    if (i < 8)
                        ls[i + 1]->setFocus();
                    else
                        Text10->setFocus();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void addressfrmsub::activation() {
    addressfrm& book = forms::get<addressfrm>();
    // The labels are filled first because inputsave_click passes the text of Label2 to the address
    // check.
    const auto ls = labels();
    for (int i = 0; i < organizer::naddressfields; ++i)
        ls[i]->setText(book.addresstitle[size_t(i)]);

    const colour pale = 244 + 256 * 250 + 65536 * 255;
    paint::back(this, pale);
    paint::back(Frame1, pale);
    paint::fore(Frame1, md().basecolor[4]);
    for (QLabel* l : ls) {
        paint::back(l, pale);
        paint::fore(l, md().basecolor[4]);
    }
    paint::back(Label11, pale);
    paint::back(inputsave, md().basecolor[12]);

    // The boxes are emptied in both modes: textdisplay writes only fields that have a value, so an
    // old text would otherwise remain in the others.
    cleanfromnow();
    if (book.addressmode != 0) {
        setWindowTitle(QStringLiteral("Add Address"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    } else {
        setWindowTitle(QStringLiteral("Edit Address"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        textdisplay();
    }
    Text1->setFocus();
}

void addressfrmsub::cleanfromnow() {
    for (QLineEdit* b : lines())
        b->setText(QString());
    Text10->setPlainText(QString());
}

void addressfrmsub::textdisplay() {
    const std::int64_t num = forms::get<addressfrm>().addressmodenum;
    // An address that could not be read is not edited: a save would write the empty boxes over it.
    if (!guarded([this, num] {
            const std::optional<organizer::address> a = organizer::loadaddress(md().masterconn, num);
            // A missing address is no failure: the boxes stay empty and the window stays open.
            if (!a) return;
            const auto ls = lines();
            for (int i = 0; i < 9; ++i)
                if (a->fields[i]) ls[i]->setText(*a->fields[i]);
            if (a->fields[9]) Text10->setPlainText(lineends::boxed(*a->fields[9]));
        }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void addressfrmsub::inputsave_click() {
    addressfrm& book = forms::get<addressfrm>();
    const auto b = boxes();
    // Nothing is written when the check gives a text; the user returns to the first box with the
    // input kept.
    const QString refusal = organizer::checkaddress(b, Label2->text());
    if (!refusal.isEmpty()) {
        msgbox::ok(refusal);
        Text1->setFocus();
        return;
    }
    const bool editing = book.addressmode == 0;
    // Number 0 asks for a new address, any other for a rewrite of that one. The result is empty
    // after a failure and 0 when the address was not there.
    const auto saved = guarded(
        [&] { return organizer::saveaddress(md().masterconn, editing ? book.addressmodenum : 0, b); });
    if (!saved) return; // the failure was shown; the boxes keep what was typed
    if (*saved == 0) {
        msgbox::ok(QStringLiteral("This address no longer exists; nothing was saved."));
        return;
    }
    // The list behind this window is refreshed before anything closes, so it shows the saved
    // address at once.
    book.displayc();
    cleanfromnow();
    Text1->setFocus();
    // This has to stay last, since accept ends in done, which unloads this window.
    if (editing) accept();
}

void addressfrmsub::done(int r) {
    QDialog::done(r);
    forms::unload<addressfrmsub>();
}

} // namespace gildfern

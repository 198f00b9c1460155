/*
 * Answers a request by showing a modal Qt window and blocking until the user closes it. respond
 * hands input requests to inputbox and builds a message box for the others, then turns the clicked
 * button back into an answer. Both take their parent from owner, so a box belongs to the window in
 * use.
 */
#include "platform/gui/msgboxwindow.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace gildfern::msgbox {

namespace {

QMessageBox::Icon boxicon(icon s) {
    switch (s) {
    case icon::information:
        return QMessageBox::Information;
    case icon::warning:
        return QMessageBox::Warning;
    case icon::critical:
        return QMessageBox::Critical;
    case icon::question:
        return QMessageBox::Question;
    case icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// The modal widget comes first, so a box raised from inside a dialog belongs to that dialog. With
// no active window this gives null and the box has no parent.
QWidget* owner() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

reply inputbox(const request& r) {
    QInputDialog d(owner());
    d.setWindowTitle(r.title);
    // Box texts carry what the user stored (names, paths): shown as written, never as markup.
    // The label is made empty and set to plain text before it is given the text.
    d.setLabelText(QString());
    for (QLabel* l : d.findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
    d.setLabelText(r.text);
    d.setTextValue(r.defaulttext);
    d.setInputMode(QInputDialog::TextInput);
    reply a;
    if (d.exec() == QDialog::Accepted) {
        a.button = answer::ok;
        a.input = d.textValue();
    } else {
        // Escape and the close button land here too. a.input is not filled, so only the button
        // tells a cancel from an accepted empty text.
        a.button = answer::cancel;
    }
    return a;
}

} // namespace

reply windowresponder::respond(const request& r) {
    if (r.isinput) return inputbox(r);

    QMessageBox box(owner());
    box.setWindowTitle(r.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(r.text);
    box.setIcon(boxicon(r.symbol));
    // Buttons in the order the boxes always had them; the first one is the default.
    std::vector<std::pair<QAbstractButton*, answer>> choice;
    auto add = [&](QMessageBox::StandardButton b, answer a) { choice.emplace_back(box.addButton(b), a); };
    switch (r.kind) {
    case buttons::ok:
        add(QMessageBox::Ok, answer::ok);
        break;
    case buttons::okcancel:
        add(QMessageBox::Ok, answer::ok);
        add(QMessageBox::Cancel, answer::cancel);
        break;
    case buttons::yesno:
        add(QMessageBox::Yes, answer::yes);
        add(QMessageBox::No, answer::no);
        break;
    case buttons::yesnocancel:
        add(QMessageBox::Yes, answer::yes);
        add(QMessageBox::No, answer::no);
        add(QMessageBox::Cancel, answer::cancel);
        break;
    }
    // front() needs at least one entry, so each kind must add a button above.
    box.setDefaultButton(static_cast<QPushButton*>(choice.front().first));
    box.exec();

    reply a;
    // Stands when clickedButton() matches no entry of choice; the loop overwrites it otherwise.
    a.button = r.kind == buttons::yesno ? answer::no : (r.kind == buttons::ok ? answer::ok : answer::cancel);
    for (const auto& [b, v] : choice)
        if (box.clickedButton() == b) a.button = v;
    return a;
}

void installwindowresponder() {
    // Static because setresponder gets its address, which must outlive this call.
    static windowresponder responder;
    setresponder(&responder);
}

} // namespace gildfern::msgbox

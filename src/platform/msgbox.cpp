/*
 * Turns each ask into a request for the responder in force and hands back its reply. Message boxes
 * go through show() while input() asks by itself, and both call refuseifheld() first, so that no
 * responder is reached under a hold. The responder and the innermost hold are shared pointers
 * without a lock.
 */
#include "platform/msgbox.h"

#include <QStringList>

namespace gildfern::msgbox {

namespace {

class silent : public responder {
  public:
    reply respond(const request& r) override {
        reply a;
        // Yes only where the box has that button; input() takes nothing but ok as consent.
        a.button = (r.kind == buttons::yesno || r.kind == buttons::yesnocancel) ? answer::yes : answer::ok;
        a.input = r.defaulttext;
        return a;
    }
};

silent fallback;
responder* current = nullptr;
hold* holding = nullptr; // the innermost hold; boxes are asked on the interface thread only

request make(const QString& text, const QString& title, buttons kind, icon symbol) {
    request r;
    r.text = text;
    r.title = title.isEmpty() ? apptitle() : title;
    r.kind = kind;
    r.symbol = symbol;
    return r;
}

} // namespace

QString apptitle() {
    return QStringLiteral("Gildfern");
}

// The pointer is kept as it is, so r must live until another is installed.
void setresponder(responder* r) {
    current = r;
}
responder* currentresponder() {
    return current ? current : &fallback;
}

// Holds form a stack through outer_, so they must end in the reverse order of their start.
hold::hold() : outer_(holding) {
    holding = this;
}

hold::~hold() {
    holding = outer_;
    // What was asked under an inner hold was asked under the outer one too, so the note is passed
    // on.
    if (outer_ && asked_) outer_->asked_ = true;
}

void refuseifheld() {
    if (!holding) return;
    holding->asked_ = true;
    throw held{};
}

answer show(const request& r) {
    refuseifheld();
    return currentresponder()->respond(r).button;
}

answer ok(const QString& text, const QString& title, icon symbol) {
    return show(make(text, title, buttons::ok, symbol));
}
answer okcancel(const QString& text, const QString& title, icon symbol) {
    return show(make(text, title, buttons::okcancel, symbol));
}
answer yesno(const QString& text, const QString& title, icon symbol) {
    return show(make(text, title, buttons::yesno, symbol));
}

std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaulttext) {
    refuseifheld();
    request r = make(prompt, title, buttons::okcancel, icon::none);
    r.isinput = true;
    r.defaulttext = defaulttext;
    reply a = currentresponder()->respond(r);
    // An empty text confirmed with ok is still an answer, distinct from nothing.
    if (a.button != answer::ok) return std::nullopt;
    return a.input;
}

QString lines(std::initializer_list<QString> parts) {
    QStringList l(parts);
    return l.join(QStringLiteral("\n\n"));
}

} // namespace gildfern::msgbox

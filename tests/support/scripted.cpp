#include "support/scripted.h"

namespace gildfern::testkit {

scriptedresponder::scriptedresponder() : previous(msgbox::currentresponder()) {
    msgbox::setresponder(this);
}

scriptedresponder::~scriptedresponder() {
    msgbox::setresponder(previous);
    if (lenient) return;
    for (std::size_t i = inspected; i < seen.size(); ++i)
        if (!seen[i].scripted && !failunscripted)
            failtest(QStringLiteral("unexpected message box (no answer queued, never looked at): ") +
                     describe(seen[i].box));
    if (!queue.empty())
        failtest(QStringLiteral("%1 queued message-box answer(s) not used: the box(es) never came")
                     .arg(queue.size()));
}

scriptedresponder& scriptedresponder::anyanswer() {
    lenient = true;
    return *this;
}

scriptedresponder& scriptedresponder::strict() {
    failunscripted = true;
    return *this;
}

scriptedresponder& scriptedresponder::answer(msgbox::answer a) {
    msgbox::reply r;
    r.button = a;
    queue.push_back(r);
    return *this;
}

scriptedresponder& scriptedresponder::type(const QString& text) {
    msgbox::reply r;
    r.button = msgbox::answer::ok;
    r.input = text;
    queue.push_back(r);
    return *this;
}

scriptedresponder& scriptedresponder::cancelinput() {
    return answer(msgbox::answer::cancel);
}

msgbox::reply scriptedresponder::respond(const msgbox::request& r) {
    record rec;
    rec.box = r;
    if (!queue.empty()) {
        rec.answered = queue.front();
        queue.pop_front();
    } else {
        rec.scripted = false;
        if (r.isinput)
            rec.answered.button = msgbox::answer::cancel;
        else if (r.kind == msgbox::buttons::yesno || r.kind == msgbox::buttons::yesnocancel)
            rec.answered.button = msgbox::answer::yes;
        else
            rec.answered.button = msgbox::answer::ok;
        if (!lenient && failunscripted) failtest(QStringLiteral("unexpected message box: ") + describe(r));
    }
    seen.push_back(rec);
    return rec.answered;
}

QStringList scriptedresponder::texts() const {
    looked();
    QStringList l;
    for (const record& r : seen)
        l << r.box.text;
    return l;
}

int scriptedresponder::unscripted() const {
    looked();
    int n = 0;
    for (const record& r : seen)
        n += r.scripted ? 0 : 1;
    return n;
}

void scriptedresponder::clear() {
    queue.clear();
    seen.clear();
    inspected = 0;
}

} // namespace gildfern::testkit

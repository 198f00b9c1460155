/*
 * Answers message boxes from a first-in, first-out queue and logs each with its reply. The
 * queueing calls end in expect() or expectinput() and return the responder, so they chain;
 * respond() spends one entry per box. A box with the wrong text still uses up its entry and gets
 * that reply, so later answers stay in step.
 */
#include "support/scripted.h"

namespace gildfern::testkit {

// Responders nest through `previous`, so they must end in reverse order of construction, or a
// destroyed one is installed again.
scriptedresponder::scriptedresponder() : previous(msgbox::currentresponder()) {
    msgbox::setresponder(this);
}

scriptedresponder::~scriptedresponder() {
    msgbox::setresponder(previous);
    failunused();
}

void scriptedresponder::failunused() const {
    if (!lenient && !queue.empty())
        failtest(QStringLiteral("%1 queued message-box answer(s) not used: the box(es) never came")
                     .arg(queue.size()));
}

scriptedresponder& scriptedresponder::anyanswer() {
    lenient = true;
    return *this;
}

scriptedresponder& scriptedresponder::answer(msgbox::answer a) {
    return expect(QString(), a);
}

scriptedresponder& scriptedresponder::expect(const QString& text, msgbox::answer a) {
    queued q;
    q.reply.button = a;
    q.text = text;
    queue.push_back(q);
    return *this;
}

scriptedresponder& scriptedresponder::type(const QString& text) {
    return expectinput(QString(), text);
}

scriptedresponder& scriptedresponder::expectinput(const QString& prompt, const QString& text) {
    queued q;
    q.reply.button = msgbox::answer::ok;
    q.reply.input = text;
    q.text = prompt;
    queue.push_back(q);
    return *this;
}

// Queued without a prompt, so it matches any box, not just an input box.
scriptedresponder& scriptedresponder::cancelinput() {
    return answer(msgbox::answer::cancel);
}

msgbox::reply scriptedresponder::respond(const msgbox::request& r) {
    record rec;
    rec.box = r;
    if (const QString w = enginewords(r.title + u'\n' + r.text); !w.isEmpty())
        failtest(QStringLiteral("a message box shows the database engine's words \"%1\": ").arg(w) +
                 describe(r));
    if (!queue.empty()) {
        // A copy, because pop_front() destroys the element a reference would name.
        const queued q = queue.front();
        queue.pop_front();
        rec.answered = q.reply;
        if (!q.text.isEmpty() && !r.text.contains(q.text))
            failtest(QStringLiteral("expected a message box saying \"%1\", got: ").arg(q.text) + describe(r));
    } else {
        // Marked even when lenient: three boxes against two queued answers make unscripted() 1.
        rec.scripted = false;
        if (r.isinput)
            rec.answered.button = msgbox::answer::cancel;
        else if (r.kind == msgbox::buttons::yesno || r.kind == msgbox::buttons::yesnocancel)
            rec.answered.button = msgbox::answer::yes;
        else
            rec.answered.button = msgbox::answer::ok;
        if (!lenient) failtest(QStringLiteral("unexpected message box: ") + describe(r));
    }
    seen.push_back(rec);
    return rec.answered;
}

QStringList scriptedresponder::texts() const {
    QStringList l;
    for (const record& r : seen)
        l << r.box.text;
    return l;
}

int scriptedresponder::unscripted() const {
    int n = 0;
    for (const record& r : seen)
        n += r.scripted ? 0 : 1;
    return n;
}

void scriptedresponder::clear() {
    // Must run before the queue is emptied, or leftovers would go unreported. `lenient` stays as
    // set.
    failunused();
    queue.clear();
    seen.clear();
}

} // namespace gildfern::testkit

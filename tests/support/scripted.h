#pragma once
// A message-box responder for tests: records every box and answers it from a queue.
// Constructing one installs it; destroying it puts the previous responder back.
//
// A box that comes when no answer is queued is answered by default (OK, Yes, or a cancelled input
// box). Such a box must be looked at afterwards (texts(), last(), lasttext(), records(), count()
// after it came): one that nobody queued an answer for and nobody looked at fails the test when
// the responder ends, unless the test called anyanswer(). strict() fails the test at once on a box
// with no queued answer. Answers still queued when the responder ends are boxes that never came:
// they fail the test too. Outside any responder of a test, a box fails the running test as well
// (see strictboxes.cpp). With GILDFERN_STRICTBOXES=1 in the environment every responder is strict.
#include "platform/msgbox.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace gildfern::testkit {

class scriptedresponder : public msgbox::responder {
  public:
    struct record {
        msgbox::request box;
        msgbox::reply answered;
        bool scripted = true; // false: the queue was empty and the default answer was given
    };

    scriptedresponder();
    ~scriptedresponder() override;
    scriptedresponder(const scriptedresponder&) = delete;
    scriptedresponder& operator=(const scriptedresponder&) = delete;

    // Queue the answer to the next box.
    scriptedresponder& answer(msgbox::answer a);
    // Queue the answer to the next box, which must be the one whose text contains `text`: any
    // other box there fails the test.
    scriptedresponder& expect(const QString& text, msgbox::answer a = msgbox::answer::ok);
    // Queue the text typed into the next input box, whose prompt contains `prompt`.
    scriptedresponder& expectinput(const QString& prompt, const QString& text);
    // Queue the text typed into the next input box (then OK).
    scriptedresponder& type(const QString& text);
    // Queue a cancelled input box.
    scriptedresponder& cancelinput();
    // This test takes the default answer for any box it did not queue an answer for, and leaves
    // queued answers unused without failing (for tests that look at something else).
    scriptedresponder& anyanswer();
    // A box with no queued answer fails the test (the default in window tests).
    scriptedresponder& strict();

    msgbox::reply respond(const msgbox::request& r) override;

    int count() const { return looked(), int(seen.size()); }
    const std::vector<record>& records() const { return looked(), seen; }
    const record& last() const { return looked(), seen.back(); }
    QString lasttext() const { return looked(), seen.empty() ? QString() : seen.back().box.text; }
    QString lasttitle() const { return looked(), seen.empty() ? QString() : seen.back().box.title; }
    QStringList texts() const;
    int unscripted() const;                           // boxes answered by default
    int pending() const { return int(queue.size()); } // answers queued but not used
    void clear();

  private:
    struct queued {
        msgbox::reply reply;
        QString text; // the box's text must contain it (empty: any box)
    };
    std::deque<queued> queue;
    std::vector<record> seen;
    msgbox::responder* previous = nullptr;
    bool lenient = false;
    bool failunscripted = false;
    mutable std::size_t inspected = 0; // the boxes before this one were looked at by the test
    void looked() const { inspected = seen.size(); }
};

// True while a QtTest test function runs.
bool inwindowtest();

// Fails the running test (GoogleTest or QtTest) with the message; outside a test it is printed.
void failtest(const QString& message);

// The text of a box for a failure message: its title and its text on one line.
QString describe(const msgbox::request& r);

} // namespace gildfern::testkit

#pragma once
// A message-box responder for tests: records every box and answers it from a queue.
// Constructing one installs it; destroying it puts the previous responder back.
//
// A test states the boxes it expects before the action that brings them (expect(), answer()):
// a box that comes when no answer is queued fails the test at once (it is then answered OK, Yes
// or a cancelled input box, so the test goes on), and so does a box other than the expected one.
// Answers still queued when the responder ends, or when the test clears it, are boxes that never
// came: they fail the test too. A test that does not care which boxes come says anyanswer().
// Outside any responder of a test, a box fails the running test as well (see strictboxes.cpp).
// A box that shows the database engine's own words fails the test whatever was queued.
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

    // Queue the answer to the next box, whatever it says.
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

    msgbox::reply respond(const msgbox::request& r) override;

    int count() const { return int(seen.size()); }
    const std::vector<record>& records() const { return seen; }
    const record& last() const { return seen.back(); }
    QString lasttext() const { return seen.empty() ? QString() : seen.back().box.text; }
    QString lasttitle() const { return seen.empty() ? QString() : seen.back().box.title; }
    QStringList texts() const;
    int unscripted() const;                           // boxes answered by default
    int pending() const { return int(queue.size()); } // answers queued but not used
    void clear(); // forgets the boxes seen; answers still queued fail the test

  private:
    struct queued {
        msgbox::reply reply;
        QString text; // the box's text must contain it (empty: any box)
    };
    std::deque<queued> queue;
    std::vector<record> seen;
    msgbox::responder* previous = nullptr;
    bool lenient = false;
    void failunused() const;
};

// True while a QtTest test function runs.
bool inwindowtest();

// Fails the running test (GoogleTest or QtTest) with the message; outside a test it is printed.
void failtest(const QString& message);

// The text of a box for a failure message: its title and its text on one line.
QString describe(const msgbox::request& r);

// The first of the database engine's own words (the text of any result code, a phrase of its
// messages) that the text holds; empty when none. A box that holds any fails the test: the user
// is told what happened in plain words, never in the engine's.
QString enginewords(const QString& text);

} // namespace gildfern::testkit

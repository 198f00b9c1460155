#pragma once
// A message-box responder for tests: records every box and answers it from a queue.
// Constructing one installs it; destroying it puts the previous responder back.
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
    // Queue the text typed into the next input box (then OK).
    scriptedresponder& type(const QString& text);
    // Queue a cancelled input box.
    scriptedresponder& cancelinput();

    msgbox::reply respond(const msgbox::request& r) override;

    int count() const { return int(seen.size()); }
    const std::vector<record>& records() const { return seen; }
    const record& last() const { return seen.back(); }
    QString lasttext() const { return seen.empty() ? QString() : seen.back().box.text; }
    QString lasttitle() const { return seen.empty() ? QString() : seen.back().box.title; }
    QStringList texts() const;
    int unscripted() const;                           // boxes answered by default
    int pending() const { return int(queue.size()); } // answers queued but not used
    void clear();

  private:
    std::deque<msgbox::reply> queue;
    std::vector<record> seen;
    msgbox::responder* previous = nullptr;
};

} // namespace gildfern::testkit

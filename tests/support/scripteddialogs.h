#pragma once
// Answers the colour, folder and save dialogs in window tests (programs linking the window
// library). Constructing one sets the hooks; destroying it restores the real dialogs.
#include "platform/gui/dialogs.h"

#include <deque>

namespace gildfern::testkit {

class scripteddialogs {
  public:
    scripteddialogs() {
        dialogs::setcolourhook([this](QColor initial) {
            colourinitial.push_back(initial);
            if (colours.empty()) return std::optional<QColor>();
            auto c = colours.front();
            colours.pop_front();
            return c;
        });
        dialogs::setfolderhook([this](QString start, QString title) {
            folderstarts.push_back(start);
            foldertitles.push_back(title);
            std::optional<QString> f;
            if (!folders.empty()) {
                f.swap(folders.front());
                folders.pop_front();
            }
            return f;
        });
        dialogs::setsavehook([this](QString start, QString) {
            savestarts.push_back(start);
            std::optional<QString> f;
            if (!saves.empty()) {
                f.swap(saves.front());
                saves.pop_front();
            }
            return f;
        });
    }
    ~scripteddialogs() {
        dialogs::setcolourhook({});
        dialogs::setfolderhook({});
        dialogs::setsavehook({});
    }
    scripteddialogs(const scripteddialogs&) = delete;
    scripteddialogs& operator=(const scripteddialogs&) = delete;

    // Queued answers; nothing queued (or std::nullopt) answers as Cancel.
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<QString>> saves;
    // What each call was opened with, in order.
    std::vector<QColor> colourinitial;
    std::vector<QString> folderstarts;
    std::vector<QString> foldertitles;
    std::vector<QString> savestarts;
};

} // namespace gildfern::testkit

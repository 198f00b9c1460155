#pragma once
// Message and input boxes. Logic code asks through these calls; the program installs the
// window-based responder, tests install a scripted one that records and answers each box.
#include <QString>
#include <optional>

namespace gildfern::msgbox {

enum class buttons { ok, okcancel, yesno, yesnocancel };
enum class answer { ok, cancel, yes, no };
enum class icon { none, information, warning, critical, question };

struct request {
    bool isinput = false;
    QString text;
    QString title;
    buttons kind = buttons::ok;
    icon symbol = icon::none;
    QString defaulttext; // input boxes
};

struct reply {
    answer button = answer::ok;
    QString input; // input boxes: the typed text (button ok) or empty (cancel)
};

class responder {
  public:
    virtual ~responder() = default;
    virtual reply respond(const request& r) = 0;
};

// The title every box shows unless it names its own.
QString apptitle();

// Installs the responder (not owned); nullptr restores the default, which answers OK/Yes
// to everything without showing anything (a program without a window system).
void setresponder(responder* r);
responder* currentresponder();

answer show(const request& r);
answer ok(const QString& text, const QString& title = QString(), icon symbol = icon::none);
answer okcancel(const QString& text, const QString& title = QString(), icon symbol = icon::none);
answer yesno(const QString& text, const QString& title = QString(), icon symbol = icon::none);
// Returns the typed text, or nothing when the box was cancelled.
std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                             const QString& defaulttext = QString());

// Work done before the user's go-ahead (the main window's load while the password is checked)
// runs under a hold: any box asked then is not shown, the ask throws `held` (no std::exception,
// so that no handler tells it as a failure) and the hold notes it; the work is done again, in
// the open, after the go-ahead. Windows that would open modal or modeless are held alike.
struct held {};
class hold {
  public:
    hold();
    ~hold();
    hold(const hold&) = delete;
    hold& operator=(const hold&) = delete;
    // Something was to be shown while the hold lasted (also when a handler let the throw go).
    bool asked() const { return asked_; }

  private:
    friend void refuseifheld();
    hold* outer_;
    bool asked_ = false;
};
// Throws held, noted by the hold, while one lasts; nothing otherwise.
void refuseifheld();

// Joins the lines of a confirmation with an empty line between each two.
QString lines(std::initializer_list<QString> parts);

} // namespace gildfern::msgbox

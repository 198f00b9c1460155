#pragma once
// A password's copies overwritten in place before they are let go, so that none stays in the
// freed memory of the process once the step that needed it is done.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <utility>

namespace gildfern::secret {

// Overwrites the characters of s in place (in the buffer that every string sharing it reads,
// spare room after them included) and empties s. A string of static text has no buffer of its
// own and is only emptied.
void wipe(QString& s);
void wipe(QByteArray& b);
// Empties s; its buffer is overwritten when no other string shares it (a box that still shows the
// text keeps it whole).
void letgo(QString& s);

// A password held by the program: its buffer is overwritten when the holder goes. It takes the
// text's buffer as it stands, so that every string that shares it reads zeros once it goes; a text
// that must stay (a box's) is handed over as copyof().
class held {
  public:
    held() = default;
    explicit held(QString text) : text_(std::move(text)) {}
    held(held&& o) noexcept : text_(std::exchange(o.text_, QString())) {}
    held& operator=(held&& o) noexcept {
        if (this != &o) {
            wipe(text_);
            text_ = std::exchange(o.text_, QString());
        }
        return *this;
    }
    held(const held&) = delete;
    held& operator=(const held&) = delete;
    ~held() { wipe(text_); }

    // A copy in a buffer of its own, which nothing else shares.
    static held copyof(QStringView text) { return held(text.toString()); }
    // The text without blanks at either end, in a buffer of its own.
    held trimmed() const { return copyof(QStringView(text_).trimmed()); }
    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

  private:
    QString text_;
};

} // namespace gildfern::secret

#pragma once
// The steps of a window's handler, run so that any failure is shown in a message box instead of
// ending the run (an exception must not leave a Qt slot).
//
// A step that could not run is a refusal: nothing that depends on it may go on. So the outcome
// of guarded steps cannot be dropped unread (the compiler refuses it), a value they produce can
// only be reached by testing that they ran, and steps that nothing depends on say so by their form.
#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QString>
#include <optional>
#include <type_traits>

namespace gildfern {

// Whether guarded steps ran to the end.
class [[nodiscard]] ran {
  public:
    explicit ran(bool done) : done_(done) {}
    explicit operator bool() const { return done_; }
    bool ok() const { return done_; }

  private:
    bool done_;
};

// Runs the steps; on any exception tells the user with words (or a general sentence) and the
// short reason. Steps that return nothing give whether they ran to the end; steps that return a
// value give it, or nothing when they failed.
template <class F> [[nodiscard]] auto guarded(F&& steps, const QString& words = QString()) {
    using result = std::remove_cvref_t<std::invoke_result_t<F&>>;
    const auto told = [&] {
        tellcurrent(words.isEmpty() ? QStringLiteral("The step could not be completed.") : words);
    };
    if constexpr (std::is_void_v<result>) {
        try {
            steps();
            return ran(true);
        } catch (...) {
            told();
            return ran(false);
        }
    } else {
        try {
            return std::optional<result>(steps());
        } catch (...) {
            told();
            return std::optional<result>();
        }
    }
}

// Steps that nothing after them depends on: the last step of a handler, or one of a window's
// load steps that each fall back on their own (defaults, an empty list). A failure is told; the
// caller does not learn of it, so nothing can go on from it.
template <class F> void guardedalone(F&& steps, const QString& words = QString()) {
    static_assert(std::is_void_v<std::invoke_result_t<F&>>, "a step whose value is used is not alone");
    static_cast<void>(guarded(std::forward<F>(steps), words));
}

} // namespace gildfern

#pragma once
#include "data/dberror.h"
#include "platform/dialogs.h"

#include <utility>

namespace nurvane {

// Runs one user action; an unexpected database failure is told in one stop
// message with the engine's text and the program goes on. Transactions are
// scoped, so none stays open behind the failure.
template <class Fn>
bool runReported(Dialogs &dialogs, Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const DbError &e) {
        dialogs.message(e.text(), MsgIcon::Stop);
    } catch (const DbOpenError &e) {
        dialogs.message(e.text(), MsgIcon::Stop);
    }
    return false;
}

} // namespace nurvane

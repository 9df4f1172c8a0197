#pragma once
// Keeps a view in step with the table it draws.
#include <functional>

class QAbstractItemModel;
class QObject;

namespace views {

// Runs `refresh` once after the table's changes of one turn of the event
// loop: opening a file or swapping a section in changes many cells at once,
// and the view checks and draws once, after them. Ends with `context`.
void RefreshOnChange(const QAbstractItemModel &table, QObject *context, std::function<void()> refresh);

} // namespace views

/*
 * Merges a burst of model signals into one deferred call, through a flag shared by the signal
 * handlers and a zero-delay timer.
 */
#include "views/refreshonchange.h"

#include <QAbstractItemModel>
#include <QTimer>

#include <memory>

namespace views {

void RefreshOnChange(const QAbstractItemModel &table, QObject *context, std::function<void()> refresh)
{
    auto pending = std::make_shared<bool>(false);
    auto changed = [context, pending, refresh = std::move(refresh)] {
        if (*pending)
            return;
        *pending = true;
        // The flag is cleared before refresh runs, so a change arriving during the refresh queues
        // another run instead of being dropped.
        QTimer::singleShot(0, context, [pending, refresh] {
            *pending = false;
            refresh();
        });
    };
    QObject::connect(&table, &QAbstractItemModel::dataChanged, context, changed);
    QObject::connect(&table, &QAbstractItemModel::modelReset, context, changed);
    QObject::connect(&table, &QAbstractItemModel::rowsInserted, context, changed);
    QObject::connect(&table, &QAbstractItemModel::rowsRemoved, context, changed);
}

} // namespace views

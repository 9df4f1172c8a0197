/*
 * Builds the Chinese messages about files read, written and saved by filling paths, names and
 * reasons into fixed patterns.
 */
#include "core/base/messages.h"

#include <QDir>

namespace survey {

QString CannotSaveFileText(const QString &path, const QString &why)
{
    // Both arguments go in at once, so a "%2" inside the path stays as it is.
    return QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), why);
}

QString CannotReadFileText(const QString &path, const QString &why)
{
    return QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), why);
}

QString CannotWriteFileText(const QString &path, const QString &why)
{
    const QString text = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path));
    return why.isEmpty() ? text : QStringLiteral("%1：%2").arg(text, why);
}

QString SavedFileText(const QString &name) { return QStringLiteral("已保存 %1").arg(name); }

} // namespace survey

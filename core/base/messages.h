#pragma once
// Texts that more than one command or window shows, held once so that they
// stay the same everywhere. Texts of one window stay in that window.
#include <QString>

namespace survey {

// The captions of a window's own message boxes: a failure, and a notice.
inline const QString ErrorCaption = QStringLiteral("错误");
inline const QString NoteCaption = QStringLiteral("提示");
// A run of stations whose count lies beyond 32 bits, below 1, or beyond the rows of a sheet.
inline const QString CountOutOfRangeText = QStringLiteral("计算点数超出范围");
// The guarded commands' own failure message: the main and transform windows say it this way...
inline const QString DataInputErrorText = QStringLiteral("数据输入错误");
// ...the elevation and one-click windows (and a profile that cannot be read) the other way.
inline const QString InputDataErrorText = QStringLiteral("输入数据错误");
// An angle or bearing tool's result box when an input is no number.
inline const QString InvalidInputText = QStringLiteral("无效的输入");
// The built-in CAD program without a drawing.
inline const QString NoDrawingText = QStringLiteral("没有打开的图形");

// "无法保存文件“path”：why" and "无法读取文件“path”：why", the path in the
// platform's own separators.
QString CannotSaveFileText(const QString &path, const QString &why);
QString CannotReadFileText(const QString &path, const QString &why);
// "无法写入文件 path", and "：why" when the writer said why: an export (a
// drawing, an image, a report) that could not be written.
QString CannotWriteFileText(const QString &path, const QString &why = QString());
// "已保存 name": a file saved, in a status line or log.
QString SavedFileText(const QString &name);

} // namespace survey

/*
 * Tries the candidate folders in order, probing the disk afresh on every call.
 */
#include "widgets/workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

bool IsWritableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Qt replaces the X's to make an unused name, and the destructor deletes the probe file on
    // return.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("surveycalc-probe-XXXXXX")));
    return probe.open();
}

QString ChooseWorkFolder(const QString &programFolder, const QString &documentsFolder)
{
    if (IsWritableFolder(programFolder))
        return programFolder;
    if (IsWritableFolder(documentsFolder))
        return documentsFolder;
    // Returned without a probe, so the result isn't guaranteed to be writable.
    return QDir::homePath();
}

QString WorkFolder()
{
    return ChooseWorkFolder(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

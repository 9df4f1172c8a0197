#pragma once
// Looking inside a saved .xlsx package from tests: one part's bytes, and the
// type attribute of every cell of a sheet part.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#ifdef Q_OS_WIN
#include <minizip/iowin32.h>
#endif

// The bytes of one part of the package ("xl/worksheets/sheet1.xml"); empty when missing.
inline QByteArray ZipPart(const QString &zipPath, const QString &part)
{
    QByteArray bytes;
#ifdef Q_OS_WIN
    // By its wide name: the code page of a Western Windows has no 批 for a
    // narrow one.
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    unzFile zip = unzOpen2_64(reinterpret_cast<const wchar_t *>(zipPath.utf16()), &io);
#else
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
#endif
    if (!zip)
        return bytes;
    if (unzLocateFile(zip, part.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

// The type attribute of each cell of a sheet part, by reference ("" or "n" for a number).
inline QMap<QString, QString> CellTypes(const QByteArray &sheetXml)
{
    QMap<QString, QString> types;
    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c")
            types[xml.attributes().value(QLatin1StringView("r")).toString()] =
                xml.attributes().value(QLatin1StringView("t")).toString();
    }
    return types;
}

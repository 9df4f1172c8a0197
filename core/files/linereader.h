#pragma once
// A text file read one line at a time, for files too large to hold whole.
//
// The lines are those that DecodeText and SplitGridLines give for the whole
// text: CR, LF or CR LF end a line, a last line without a break counts, a
// byte-order mark decides the encoding (textcodec.h). The breaks are found in
// the bytes, since in UTF-8 and GB18030 the bytes 0A and 0D, and in UTF-16 the
// code units 000A and 000D, are never part of another character; each line is
// then decoded on its own, together with its break.
//
// Without a mark, UTF-8 or GB18030 is chosen by the whole text, which a reader
// that has not reached the end cannot know. A caller that can read its device
// twice passes the choice ScanTextEncoding made; a stream (standard input, a
// pipe) is settled by its first line holding a non-ASCII byte, and a later line
// that is not UTF-8 once UTF-8 was settled is reported, never decoded as
// nonsense.
//
// A line holds at most maxLineBytes bytes: a device that never sends a line
// break (/dev/zero) ends at that line instead of filling the memory.
#include "core/files/textcodec.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace survey {

// The bytes of one line at a time, breaks dropped.
class ByteLineSplitter {
public:
    ByteLineSplitter(QIODevice &device, qsizetype maxLineBytes);

    // The byte-order mark at the device's position, if any; it is skipped.
    std::optional<ByteOrderMark> takeByteOrderMark();
    // Line breaks are code units of this many bytes (2 for UTF-16), little or big end first.
    void setUnits(int bytes, bool bigEndian);

    enum class Status : unsigned char { Line, End, TooLong, ReadFailed };
    Status next(QByteArray &line);
    long long lineNumber() const { return m_line; } // 1-based, of the line last returned or refused
    bool endedByBreak() const { return m_endedByBreak; } // the line last returned, not the text's end

private:
    bool fill(qsizetype bytes); // at least `bytes` unread bytes buffered; false at the end
    int unitAt(qsizetype at) const;

    QIODevice &m_device;
    qsizetype m_max;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_unit = 1;
    bool m_bigEndian = false;
    long long m_line = 0;
    bool m_failed = false;
    bool m_endedByBreak = false;
};

class TextLineReader {
public:
    // Reads from the device's position on. encoding: the choice ScanTextEncoding
    // made for the whole text, or nullopt to settle it line by line.
    TextLineReader(QIODevice &device, qsizetype maxLineBytes, std::optional<TextEncoding> encoding = std::nullopt);

    enum class Status : unsigned char {
        Line,
        End,
        TooLong,    // the line holds more than maxLineBytes bytes
        ReadFailed, // the device's errorString() says why
        NotUtf8,    // a line that is not UTF-8 after UTF-8 was settled
    };
    Status next(QString &line);
    long long lineNumber() const { return m_bytes.lineNumber(); }

private:
    ByteLineSplitter m_bytes;
    std::optional<TextEncoding> m_encoding;
    bool m_checkUtf8 = false; // UTF-8 was settled by a line, not by the whole text
    QByteArray m_line;
};

// What ScanTextEncoding found: the encoding DecodeText would choose for the
// device's bytes from its position to the end, or why it could not tell.
struct EncodingScan {
    TextLineReader::Status status = TextLineReader::Status::End; // End, TooLong or ReadFailed
    long long line = 0; // the line at fault
    TextEncoding encoding = TextEncoding::Gb18030;
};
// Reads the device up to the first line that is not UTF-8 (or to its end).
// A too long line is reported only when the choice hinged on reading it.
EncodingScan ScanTextEncoding(QIODevice &device, qsizetype maxLineBytes);

} // namespace survey

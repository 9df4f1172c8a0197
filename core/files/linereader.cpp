#include "core/files/linereader.h"

#include <cstring>

namespace survey {
namespace {

// Bytes read from the device at a time: large enough to cost few calls,
// small enough to hold nothing of note.
constexpr qsizetype kChunkBytes = 64 * 1024;
// The longest byte-order mark (GB18030's), bytes.
constexpr qsizetype kLongestMark = 4;

constexpr int kLineFeed = 0x0A;
constexpr int kCarriageReturn = 0x0D;

QByteArrayView LineFeedIn(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QByteArrayView("\n\0", 2);
    case TextEncoding::Utf16BE:
        return QByteArrayView("\0\n", 2);
    case TextEncoding::Utf8:
    case TextEncoding::Gb18030:
        break;
    }
    return QByteArrayView("\n", 1);
}

} // namespace

ByteLineSplitter::ByteLineSplitter(QIODevice &device, qsizetype maxLineBytes) : m_device(device), m_max(maxLineBytes)
{
}

std::optional<ByteOrderMark> ByteLineSplitter::takeByteOrderMark()
{
    fill(kLongestMark);
    const auto mark = FindByteOrderMark(QByteArrayView(m_buffer).sliced(m_pos));
    if (mark)
        m_pos += mark->length;
    return mark;
}

void ByteLineSplitter::setUnits(int bytes, bool bigEndian)
{
    m_unit = bytes;
    m_bigEndian = bigEndian;
}

bool ByteLineSplitter::fill(qsizetype bytes)
{
    if (m_buffer.size() - m_pos >= bytes)
        return true;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    while (!m_failed && m_buffer.size() < bytes) {
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + kChunkBytes);
        const qint64 got = m_device.read(m_buffer.data() + had, kChunkBytes);
        m_buffer.resize(had + (got > 0 ? got : 0));
        if (got < 0)
            m_failed = true;
        if (got <= 0)
            break;
    }
    return m_buffer.size() >= bytes;
}

int ByteLineSplitter::unitAt(qsizetype at) const
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(m_buffer[at + i]); };
    if (m_unit == 1)
        return byte(0);
    return m_bigEndian ? byte(0) << 8 | byte(1) : byte(1) << 8 | byte(0);
}

ByteLineSplitter::Status ByteLineSplitter::next(QByteArray &line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (!fill(m_unit)) {
            if (m_failed)
                return Status::ReadFailed;
            // A last half code unit belongs to the last line, as it would in the whole text.
            if (m_pos < m_buffer.size()) {
                line.append(m_buffer.sliced(m_pos));
                m_pos = m_buffer.size();
                any = true;
            }
            if (!any)
                return Status::End;
            ++m_line;
            m_endedByBreak = false;
            return Status::Line;
        }
        any = true;
        const qsizetype end = m_pos + (m_buffer.size() - m_pos) / m_unit * m_unit;
        qsizetype i = m_pos;
        if (m_unit == 1) {
            const char *data = m_buffer.constData();
            while (i < end && data[i] != '\n' && data[i] != '\r')
                ++i;
        } else {
            while (i < end && unitAt(i) != kLineFeed && unitAt(i) != kCarriageReturn)
                i += m_unit;
        }
        if (line.size() + (i - m_pos) > m_max) {
            ++m_line;
            return Status::TooLong;
        }
        line.append(m_buffer.constData() + m_pos, i - m_pos);
        m_pos = i;
        if (i < end) {
            const int brk = unitAt(i);
            m_pos += m_unit;
            if (brk == kCarriageReturn && fill(m_unit) && unitAt(m_pos) == kLineFeed)
                m_pos += m_unit;
            ++m_line;
            m_endedByBreak = true;
            return Status::Line;
        }
    }
}

TextLineReader::TextLineReader(QIODevice &device, qsizetype maxLineBytes, std::optional<TextEncoding> encoding)
    : m_bytes(device, maxLineBytes), m_encoding(encoding)
{
    if (const auto mark = m_bytes.takeByteOrderMark())
        m_encoding = mark->encoding;
    if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE)
        m_bytes.setUnits(2, m_encoding == TextEncoding::Utf16BE);
    m_checkUtf8 = !m_encoding.has_value();
}

TextLineReader::Status TextLineReader::next(QString &line)
{
    switch (m_bytes.next(m_line)) {
    case ByteLineSplitter::Status::Line:
        break;
    case ByteLineSplitter::Status::End:
        return Status::End;
    case ByteLineSplitter::Status::TooLong:
        return Status::TooLong;
    case ByteLineSplitter::Status::ReadFailed:
        return Status::ReadFailed;
    }
    const bool utf16 = m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE;
    // ASCII reads the same in UTF-8 and GB18030, and settles nothing.
    if (!utf16 && IsAscii(m_line)) {
        line = QString::fromLatin1(m_line);
        return Status::Line;
    }
    if (!m_encoding)
        m_encoding = IsNonAsciiUtf8(m_line) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
    else if (m_checkUtf8 && m_encoding == TextEncoding::Utf8 && !IsNonAsciiUtf8(m_line))
        return Status::NotUtf8;
    // A mark on a later line is a character of the text, not a mark.
    const bool midText = lineNumber() > 1;
    if (!m_bytes.endedByBreak()) {
        // A UTF-16 text that ends in half a code unit: the decoder gives a
        // replacement character for that half when anything came before it.
        if (utf16 && m_line.size() % 2 == 1 && (midText || m_line.size() > 1)) {
            line = DecodeAs(*m_encoding, QByteArrayView(m_line).chopped(1), midText) + QChar(QChar::ReplacementCharacter);
            return Status::Line;
        }
        line = DecodeAs(*m_encoding, m_line, midText);
        return Status::Line;
    }
    // Decoded with its break, as in the whole text: a broken character just
    // before a break then reads the same (the decoders keep a cut-off
    // character back at the end of their input, but end it at a break).
    m_line.append(LineFeedIn(*m_encoding));
    line = DecodeAs(*m_encoding, m_line, midText);
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return Status::Line;
}

EncodingScan ScanTextEncoding(QIODevice &device, qsizetype maxLineBytes)
{
    ByteLineSplitter lines(device, maxLineBytes);
    EncodingScan scan;
    if (const auto mark = lines.takeByteOrderMark()) {
        scan.encoding = mark->encoding;
        return scan;
    }
    bool nonAscii = false;
    QByteArray line;
    for (;;) {
        switch (lines.next(line)) {
        case ByteLineSplitter::Status::Line:
            break;
        case ByteLineSplitter::Status::End:
            scan.encoding = nonAscii ? TextEncoding::Utf8 : TextEncoding::Gb18030;
            return scan;
        case ByteLineSplitter::Status::TooLong:
            scan.status = TextLineReader::Status::TooLong;
            scan.line = lines.lineNumber();
            return scan;
        case ByteLineSplitter::Status::ReadFailed:
            scan.status = TextLineReader::Status::ReadFailed;
            scan.line = lines.lineNumber() + 1;
            return scan;
        }
        if (IsAscii(line))
            continue;
        // One line that is not UTF-8 makes the whole text GB18030: no need to read on.
        if (!IsNonAsciiUtf8(line))
            return scan;
        nonAscii = true;
    }
}

} // namespace survey

#pragma once
// Reading a whole file that comes from outside, up to a bound.
//
// A path may name a device that never ends (/dev/zero, /dev/urandom, a pipe
// that keeps writing): reading "all" of it would run until memory runs out.
// Every reader of an outside file takes at most a named number of bytes and
// refuses the file beyond it.
#include <QByteArray>
#include <QIODevice>

namespace survey {

// The device's bytes up to its end, when they are at most `limit`; otherwise
// stops after limit + 1 bytes and sets tooLarge. Read errors are left in the
// device (errorString()), with what was read so far returned.
QByteArray ReadAtMost(QIODevice &device, qint64 limit, bool &tooLarge);

// "16 MB" for a limit of 16 * 1024 * 1024 bytes, for messages.
QString SizeText(qint64 bytes);

} // namespace survey

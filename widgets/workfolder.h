#pragma once
// The folder the file dialogs open in first: the program's own folder when the
// program was unpacked somewhere it may write (a copy on the desktop or a USB
// stick keeps its tables beside it), else the user's documents folder. An
// installed program's folder (under Program Files) is read-only for a user,
// and a file saved there would fail or land in Windows' redirected store.
#include <QString>

// Whether a file can be created in `folder`: tried by creating one, since
// permission bits and Windows access lists may say otherwise.
bool IsWritableFolder(const QString &folder);

QString ChooseWorkFolder(const QString &programFolder, const QString &documentsFolder);

// ChooseWorkFolder for the running program and this user.
QString WorkFolder();

// File types and icons in the file dialogs from names alone.
#pragma once

class QFileDialog;

// Qt's own provider tells a file's type by reading its start, on the window's thread; in /proc, /dev
// or beside a FIFO such a read can block the whole window. The dialog is given one that looks at the
// name and the kind of entry only.
void TellFileTypesByName(QFileDialog& dialog);

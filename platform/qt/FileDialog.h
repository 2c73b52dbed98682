#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "platform/Toolkit.h"

class QWidget;

namespace parvex::qt {

// Runs Qt's own file dialog as the request asks: its title, filters, start folder and flags.
// The chosen path as the file system names it, or nothing when cancelled or too long for the
// request's buffer.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save,
                                         QWidget* owner);

// The folder a request starts in: a drive root such as "c:\" stands for the root folder.
QString StartFolder(const std::string& initialDir);

// The name patterns of a filter's pattern text ("*.txt;*.doc"); "*.*" matches every name,
// with a point or without.
QStringList PatternsOf(const std::string& pattern);

}  // namespace parvex::qt

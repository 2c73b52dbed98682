/*
 * Asks the person for a file as a FileDialogRequest describes it and hands back the path, or
 * nothing. RunFileDialog builds a RequestDialog, which turns the request's flags, filters and
 * start folder into settings of Qt's dialog and checks the choice before the dialog may close.
 * StartFolder and PatternsOf translate the request's Windows-style folders and patterns into what
 * works here.
 */
#include "platform/qt/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <vector>

namespace parvex::qt {

namespace {

// Qt's dialog takes a filter's patterns from the parentheses of its description, where "*.*"
// would hide names without a point; the model's patterns are set from the request instead.
class RequestDialog final : public QFileDialog {
 public:
  RequestDialog(QWidget* owner, const FileDialogRequest& request, bool save)
      : QFileDialog(owner), flags_(request.flags), save_(save) {
    // Set before all else, as Qt asks. The system's own dialog would have no file model for
    // usePatterns() to find and would not go through accept() below.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(QString::fromStdString(request.title));
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = !save && (request.flags & ofn::kFileMustExist) != 0;
    setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Nothing asks before an existing name is taken.
    if (save)
      setOption(QFileDialog::DontConfirmOverwrite);
    setDirectory(StartFolder(request.initialDir));
    QStringList descriptions;
    for (const auto& [description, pattern] : request.filters) {
      descriptions << QString::fromStdString(description);
      patterns_.push_back(PatternsOf(pattern));
    }
    if (!descriptions.isEmpty()) {
      setNameFilters(descriptions);
      // Has to follow setNameFilters(), which applies the patterns Qt reads from the first
      // description.
      usePatterns(0);
      connect(this, &QFileDialog::filterSelected, this, [this, descriptions](const QString& text) {
        const auto index = descriptions.indexOf(text);
        // After the dialog has applied its own reading of the description.
        QMetaObject::invokeMethod(
            this, [this, index] { usePatterns(static_cast<int>(index)); }, Qt::QueuedConnection);
      });
    }
    const QString initial = QString::fromStdString(request.fileBuffer).trimmed();
    if (!initial.isEmpty())
      selectFile(initial);
  }

 protected:
  // Returning without the base class's accept() keeps the dialog open, so after a refusal the
  // person can choose again.
  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
      QFileDialog::accept();
      return;
    }
    const QFileInfo chosen(files.first());
    if (chosen.isDir()) {
      QFileDialog::accept();  // opens the folder
      return;
    }
    const QFileInfo folder(chosen.absolutePath());
    if (!save_ && (flags_ & ofn::kPathMustExist) != 0 && !folder.isDir()) {
      refuse(tr("%1\nThe folder does not exist.").arg(chosen.absolutePath()));
      return;
    }
    if (save_ && (flags_ & ofn::kNoReadOnlyReturn) != 0) {
      // An existing file must be writable itself; for a new name the folder counts. A folder that
      // does not exist is not refused here.
      if (chosen.exists() && !chosen.isWritable()) {
        refuse(tr("%1\nThis file is write-protected. Choose another name.").arg(files.first()));
        return;
      }
      if (folder.exists() && !folder.isWritable()) {
        refuse(tr("%1\nThis folder is write-protected. Choose another folder.")
                   .arg(chosen.absolutePath()));
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  void usePatterns(int index) {
    // Also catches the -1 of a description that was not found; the patterns then stay as they are.
    if (index < 0 || index >= static_cast<int>(patterns_.size()))
      return;
    if (auto* model = findChild<QFileSystemModel*>()) {
      model->setNameFilters(patterns_[static_cast<std::size_t>(index)]);
    }
  }

  void refuse(const QString& why) { QMessageBox::warning(this, windowTitle(), why); }

  std::uint32_t flags_;
  bool save_;
  // In the order of the descriptions, so a filter's index finds its patterns.
  std::vector<QStringList> patterns_;
};

}  // namespace

QString StartFolder(const std::string& initialDir) {
  QString folder = QString::fromStdString(initialDir).trimmed();
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (drive.match(folder).hasMatch()) {
    // Drops the drive letter: "C:\Data\Out" becomes "/Data/Out", and "C:Data" gets its leading
    // slash below. "C:" and "C:\" lead to the home folder.
    folder = folder.mid(2);
    folder.replace(u'\\', u'/');
    // The root of a drive stands for the person's own folder, where their files are.
    if (folder.isEmpty() || folder == QStringLiteral("/"))
      return QDir::homePath();
    if (!folder.startsWith(u'/'))
      folder.prepend(u'/');
  }
  if (folder.isEmpty())
    return QDir::currentPath();
  // A folder that is gone: the nearest one above it that is still there.
  QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
  // If /srv/a/b and /srv/a are gone, this ends at /srv. The root is its own parent, so the
  // comparison stops the loop even when the root cannot be read as a folder.
  while (!QFileInfo(existing).isDir()) {
    const QString above = QFileInfo(existing).absolutePath();
    if (above == existing)
      return QDir::homePath();
    existing = above;
  }
  return existing;
}

QStringList PatternsOf(const std::string& pattern) {
  QStringList patterns;
  // "*.txt; *.*;" gives "*.txt" and "*", as here "*.*" would match only names with a point. A
  // pattern with nothing in it gives "*", so the list is never empty.
  for (QString part : QString::fromStdString(pattern).split(u';', Qt::SkipEmptyParts)) {
    part = part.trimmed();
    if (part.isEmpty())
      continue;
    patterns << (part == QStringLiteral("*.*") ? QStringLiteral("*") : part);
  }
  if (patterns.isEmpty())
    patterns << QStringLiteral("*");
  return patterns;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save,
                                         QWidget* owner) {
  RequestDialog dialog(owner, request, save);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty())
    return std::nullopt;
  // Encoded as the file system's bytes, so the limit below counts bytes and not characters.
  std::string path = QFile::encodeName(QDir::cleanPath(files.first())).toStdString();
  // The request's buffer holds maxFile - 1 characters and the terminating NUL.
  if (request.maxFile > 0 && path.size() > static_cast<std::size_t>(request.maxFile - 1)) {
    // With maxFile 260 a path of 259 bytes still passes and one of 260 does not; 0 or less sets no
    // limit. The caller cannot tell this from a cancelled dialog.
    return std::nullopt;
  }
  return path;
}

}  // namespace parvex::qt

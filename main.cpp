// The desktop program: the wizard on the Qt backend.
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LinuxDesktop.h"
#include "ManualPage.h"
#include "app/Program.h"
#include "app/ScreenshotTour.h"
#include "platform/linux/CommandLine.h"
#include "platform/linux/EndSignals.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/TourShooter.h"

namespace {

using parvex::ProgramArguments;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

QtMessageHandler qtMessages = nullptr;

// The platform plugin's own complaints while Qt looks for a window system, held back.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};
std::vector<HeldMessage> held;

// Qt gives up with a long message of its own when the window system does not answer; the
// person is told in plain words instead.
void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "parvex: cannot open a window: the window system could not be reached "
                 "(DISPLAY=%s, WAYLAND_DISPLAY=%s).\n",
                 display != nullptr ? display : "", wayland != nullptr ? wayland : "");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  const QString category = QString::fromUtf8(context.category != nullptr ? context.category : "");
  if (category.startsWith(QStringLiteral("qt.qpa"))) {
    held.push_back({type, category, message});
  } else if (qtMessages != nullptr) {
    qtMessages(type, context, message);
  }
}

// The window system answered after all: what the plugin said may still be of use.
void ReleaseHeldMessages() {
  for (const HeldMessage& message : held) {
    const QByteArray category = message.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    if (qtMessages != nullptr)
      qtMessages(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace

int main(int argc, char** argv) {
  ProgramArguments given =
      parvex::ReadProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (given.action) {
    case ProgramArguments::Action::Help:
      std::fputs(parvex::UsageFromManualPage(parvex::kManualPage).c_str(), stdout);
      return EXIT_SUCCESS;
    case ProgramArguments::Action::Version:
      std::printf("parvex %d.%d.%d\n", PARVEX_VERSION_MAJOR, PARVEX_VERSION_MINOR,
                  PARVEX_VERSION_PATCH);
      return EXIT_SUCCESS;
    case ProgramArguments::Action::Refuse:
      std::fputs(given.refusal.c_str(), stderr);
      return 2;
    case ProgramArguments::Action::Run:
      break;
  }

  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    std::fputs(
        "parvex: cannot open a window: there is no display (neither DISPLAY nor "
        "WAYLAND_DISPLAY is set). Run it on a desktop, or set QT_QPA_PLATFORM.\n",
        stderr);
    return EXIT_FAILURE;
  }

  // Qt sees the program's name only: every argument belongs to the command line as given.
  static int qtArgc = 1;
  qtMessages = qInstallMessageHandler(StartupMessages);
  parvex::qt::PreferLeanEventLoop();
  QApplication application(qtArgc, argv);
  qInstallMessageHandler(qtMessages);
  ReleaseHeldMessages();

  parvex::IgnoreFileSizeLimitSignal();
  parvex::LinuxDesktop desktop(std::move(given.file));
  parvex::qt::QtToolkit& toolkit = desktop.ui;
  // For tools/screenshots.sh: the program walks itself through its windows and pictures them.
  const auto shooter = parvex::qt::TourShooter::FromEnvironment(toolkit);
  const auto tour =
      shooter ? std::make_unique<parvex::ScreenshotTour>(toolkit, desktop.program, *shooter,
                                                       shooter->file())
              : nullptr;
  parvex::PosixFileTable files;
  parvex::Program program(desktop.services(), files);
  // A logout or Ctrl+C is noticed by the event loop, also inside a yield of the piece writer.
  std::unique_ptr<QSocketNotifier> endNotifier;
  if (const int endSignals = parvex::CatchEndSignals(); endSignals >= 0) {
    endNotifier = std::make_unique<QSocketNotifier>(endSignals, QSocketNotifier::Read);
    QObject::connect(endNotifier.get(), &QSocketNotifier::activated, [&toolkit] {
      if (parvex::TakeEndSignals())
        toolkit.requestEnd();
    });
  }
  program.Start();
  return QApplication::exec();
}

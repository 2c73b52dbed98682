// The program's own path on the Qt backend (run it with QT_QPA_PLATFORM=offscreen): the wizard
// walked to its summary, then the Finish step timed alone. It also tells how often the bars
// were painted and how often a timer of the event loop fired meanwhile, so that a fast figure
// cannot come from a window that was left standing still.
//
//   bench_qt_split SOURCE     writes the pieces and the batch file beside SOURCE
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Program.h"
#include "app/frmMain.h"
#include "bench/WizardRun.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/QtToolkit.h"
#include "split/PosixFileTable.h"

namespace {

class PaintCounter : public QObject {
 public:
  long long paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// Lets the window system show what start-up and the steps asked for.
void Settle() {
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
}

QProgressBar& BarOf(parvex::qt::QtToolkit& toolkit, parvex::frmMain& window,
                    const parvex::Control& control) {
  auto* bar = qobject_cast<QProgressBar*>(toolkit.widget(window, control));
  if (bar == nullptr)
    throw std::runtime_error("no progress bar widget for " + control.name());
  return *bar;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace parvex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_qt_split SOURCE\n");
    return 2;
  }
  const std::string source = std::filesystem::absolute(argv[1]).string();
  int qtArgc = 1;
  parvex::qt::PreferLeanEventLoop();
  QApplication application(qtArgc, argv);
  try {
    qt::QtToolkit toolkit({});
    bench::HideAboutBoxAtStart(toolkit);
    PosixFileTable files;
    Program program(toolkit, files);
    program.Start();
    Settle();
    frmMain& window = program.main();
    bench::WalkToSummary(window, source);
    Settle();

    QProgressBar& current = BarOf(toolkit, window, window.prgCurrent);
    QProgressBar& overall = BarOf(toolkit, window, window.prgOverall);
    PaintCounter counter;
    current.installEventFilter(&counter);
    overall.installEventFilter(&counter);
    long long ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();

    const bench::Usage usage = bench::TimeFinish(window);
    ticker.stop();
    const bool barsFull =
        current.value() == current.maximum() && overall.value() == overall.maximum();
    bench::ResultLine("qt")
        .Add("bytes", window.job().FileSize)
        .Add("pieces", window.job().PieceCount)
        .AddUsage(usage)
        .Add("maxrss_kib", bench::PeakResidentKiB())
        .Add("bar_paints", counter.paints)
        .Add("timer_ticks", ticks)
        .Add("bars_full", barsFull ? 1 : 0)
        .Print();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_qt_split: %s\n", failure.what());
    return 1;
  }
  return 0;
}

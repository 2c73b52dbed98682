#pragma once

namespace parvex {

// The wizard's pages in the order Next walks them; SplitJob::PageIndex holds one. Next on the
// last page starts again at the welcome page.
enum WizardPage : int {
  kWelcomePage,
  kFileToSplitPage,
  kPieceSizePage,
  kOutputNamePage,
  kRecombiningPage,
  kSummaryPage,
  kDonePage,
  kRestartPage,
};

}  // namespace parvex

#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"

namespace parvex {
class TextBox;
}

namespace parvex::qt {

// The desktop font that stands in for a font of the model: metric-compatible Liberation faces,
// sized in pixels at 96 dots per inch so that text and twips scale together.
QFont FontFor(const FontSpec& spec);

// The style the windows are laid out for, whatever style the desktop asks for: another style's
// wider marks and margins would clip captions that fit to the pixel. It takes the desktop's
// colours all the same, as every widget takes the application's palette.
QStyle* LayoutStyle();

// Twips to pixels; a rectangle rounds its edges, so neighbours keep meeting exactly.
int Pixels(double twips);
QRect PixelRect(const Bounds& bounds);

// A caption as plain text: "&" marks an access key and "&&" stands for "&".
QString WithoutAccessKeys(const QString& caption);

// The model counts text positions in characters, Qt in UTF-16 units.
int CodePointIndex(const QString& text, int utf16Index);
int Utf16Index(const QString& text, int codePointIndex);

// Progress bars show a fixed number of steps, whatever their 64-bit figures.
inline constexpr int kProgressSteps = 1000;
int ProgressStep(std::int64_t value, std::int64_t max);

// A progress bar without text. The base class formats its percentage text on every value
// change to decide whether to repaint, even when the text is hidden; the bars of a split change
// thousands of times a second.
class ModelProgressBar : public QProgressBar {
 public:
  using QProgressBar::QProgressBar;
  QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }
};

// A label that tells of a person's click.
class ClickableLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// The line edit of a model text box. Typed characters go to the model first (KeyPress may
// refuse them); edits the widget makes itself (Delete, cut, paste, undo) are reported after.
class TextBoxEdit : public QLineEdit {
 public:
  TextBoxEdit(TextBox& box, QWidget* parent);
  // The model is going away; the widget forgets it.
  void detach() { box_ = nullptr; }
  // Copies the model's text, selection and settings onto the widget.
  void mirror();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void pushSelection();
  void typeThroughModel(const QString& typed);

  TextBox* box_;
  bool mirroring_ = false;
};

// A push button that leaves Enter to its window, whose model decides which button it presses.
// Space presses it, as any focused button.
class ModelPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A drive list that asks for the drives mounted now each time a person opens it. Closed, a drive
// too long for the box loses its middle rather than its end, where mount points differ.
class DriveCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onOpen;

  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Option buttons and check boxes whose mark only the model sets: a click is reported, and the
// mark follows when the model has decided. The whole box takes clicks, not only mark and text.
class ModelRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class ModelCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A frame with its caption set into the etched border.
class CaptionFrame : public QWidget {
 public:
  CaptionFrame(QString caption, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// An etched separator: a dark line over a light one.
class EtchedLine : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A one-pixel line in the text colour from the top-left to the bottom-right corner.
class DrawnLine : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace parvex::qt

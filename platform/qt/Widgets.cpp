/*
 * Turns the model's units into Qt's and provides the widgets that stand for its controls: points
 * and twips become pixels, and positions in code points become positions in UTF-16 units and back.
 * TextBoxEdit carries the two-way traffic: mirror() brings the model's text, limit and selection
 * to the widget, while typed characters, edits and caret moves go to the model. Its mirroring_
 * flag keeps the first direction from echoing back as the second. The other widgets adjust clicks,
 * keys and painting.
 */
#include "platform/qt/Widgets.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

#include "platform/TextBox.h"

namespace parvex::qt {

namespace {

// Qt takes the first installed family of the list. The Liberation fonts come first for the known
// names because their letters are as wide as those of the fonts they replace.
QStringList FamiliesFor(const std::string& family) {
  if (family == "Times New Roman") {
    return {"Liberation Serif", "Tinos", "Times New Roman", "DejaVu Serif", "serif"};
  }
  if (family == "MS Sans Serif" || family == "Arial") {
    return {"Liberation Sans", "Arimo", "Arial", "DejaVu Sans", "sans-serif"};
  }
  return {QString::fromStdString(family), "Liberation Sans", "sans-serif"};
}

// The characters a key types into a one-line box, as the model's KeyPress sees them; empty for
// keys that only edit, move or command (Delete, arrows, Ctrl+V...), which the widget handles.
QString TypedText(const QKeyEvent& event) {
  // Shift is not in the mask, so capitals count as typing. The test comes before Backspace, which
  // leaves Ctrl+Backspace to the widget.
  const auto mods = event.modifiers();
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return {};
  // Handled ahead of the loop below, which would reject Backspace as a control character.
  if (event.key() == Qt::Key_Backspace)
    return QString(QChar(TextBox::kBackspace));
  const QString text = event.text();
  if (text.isEmpty())
    return {};
  // One control character rejects the whole text; this leaves Tab, Enter and Escape to the widget.
  for (const char32_t code : text.toUcs4()) {
    if (code < 32 || code == 127)
      return {};
  }
  return text;
}

}  // namespace

QFont FontFor(const FontSpec& spec) {
  QFont font;
  font.setFamilies(FamiliesFor(spec.family));
  font.setStyleHint(spec.family == "Times New Roman" ? QFont::Serif : QFont::SansSerif);
  // Pixels at 96 dots per inch. MS Sans Serif ran narrower than its stand-in; at 10 pixels for
  // its 8.25 points every caption of the windows fits its place.
  double pixels = spec.points * 96.0 / 72.0;
  if (spec.family == "MS Sans Serif")
    pixels *= 10.0 / 11.0;
  // 12 points give 16 pixels. At least 1, because Qt refuses a pixel size of zero or less.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

QStyle* LayoutStyle() {
  // Made at the first call and shared from then on. The application becomes its owner and deletes
  // it, so a QApplication must exist by that call and the style must not be used after it is gone.
  static QStyle* const style = [] {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(qApp);
    return fusion;
  }();
  return style;
}

int Pixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect PixelRect(const Bounds& bounds) {
  const int left = Pixels(bounds.left);
  const int top = Pixels(bounds.top);
  // The edges are rounded, not the size, so that two controls that meet in twips also meet in
  // pixels. With a left edge at 10.4 pixels and a width of 10.4, the edges fall at 10 and 21 and
  // the width is 11, though 10.4 alone would round to 10.
  return {left, top, Pixels(bounds.left + bounds.width) - left,
          Pixels(bounds.top + bounds.height) - top};
}

QString WithoutAccessKeys(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skips the ampersand and keeps what follows: "&Next" becomes "Next" and "A&&B" becomes "A&B".
    // A lone ampersand at the very end stays.
    if (caption[i] == u'&' && i + 1 < caption.size())
      ++i;
    plain.append(caption[i]);
  }
  return plain;
}

int CodePointIndex(const QString& text, int utf16Index) {
  const int end = std::clamp(utf16Index, 0, static_cast<int>(text.size()));
  int count = 0;
  for (int i = 0; i < end; ++i) {
    // Counts each unit except the second half of a surrogate pair. For a letter, a pair and a
    // letter, index 3 gives 2; index 2, inside the pair, also gives 2, as if it stood behind the
    // pair.
    if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate())
      ++count;
  }
  return count;
}

int Utf16Index(const QString& text, int codePointIndex) {
  int i = 0;
  for (int seen = 0; i < text.size() && seen < codePointIndex; ++seen) {
    // The way back from CodePointIndex(): a pair advances by two units, so in a letter, a pair and
    // a letter, code point 2 lies at index 3. A position past the end gives the text's size, a
    // negative one 0.
    i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
  }
  return i;
}

int ProgressStep(std::int64_t value, std::int64_t max) {
  if (max <= 0 || value <= 0)
    return 0;
  if (value >= max)
    return kProgressSteps;
  // value / max < 1 here; long double keeps 64-bit figures exact enough for a thousand steps.
  const long double share = static_cast<long double>(value) / static_cast<long double>(max);
  // Cut off, not rounded, so the bar looks full only when the value has reached the maximum: with
  // 1000 steps, 1 of 3 gives 333 and 1999 of 2000 gives 999.
  return static_cast<int>(share * kProgressSteps);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Reset before the callback, so that a nested loop opened by onClick finds no press left over.
  pressed_ = false;
  if (click && onClick)
    onClick();
}

TextBoxEdit::TextBoxEdit(TextBox& box, QWidget* parent) : QLineEdit(parent), box_(&box) {
  // Qt sends textEdited for a person's changes, such as pasting or deleting, and not for
  // setText().
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (box_ == nullptr || mirroring_)
      return;
    box_->editedByPerson(text.toStdString(), CodePointIndex(text, cursorPosition()));
  });
  // Both signals are needed: the caret can move with nothing selected, and a selection can go
  // while the caret stays put.
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { pushSelection(); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { pushSelection(); });
}

void TextBoxEdit::mirror() {
  if (box_ == nullptr)
    return;
  // The former value is put back at the end, so that a mirror() nested in another does not lift
  // the guard too early.
  const bool wasMirroring = mirroring_;
  mirroring_ = true;
  const QString wanted = QString::fromStdString(box_->text());
  // The limit holds for a person only; a longer text that the program set stays whole.
  const int limit =
      box_->maxLength() > 0 ? std::max(box_->maxLength(), static_cast<int>(wanted.size())) : 32767;
  // Set before the text, because QLineEdit cuts a text to its limit. With a model limit of 5 and a
  // program text of 8 units the limit becomes 8. Without a model limit it is 32767, QLineEdit's
  // default.
  if (maxLength() != limit)
    setMaxLength(limit);
  // Only when it differs: setText() moves the caret to the end and clears the undo history.
  if (text() != wanted)
    setText(wanted);
  if (isReadOnly() != box_->readOnly()) {
    setReadOnly(box_->readOnly());
    QPalette colours = palette();
    if (box_->readOnly())
      colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    setPalette(colours);
  }
  const Qt::Alignment horizontal = box_->alignment() == Alignment::Right    ? Qt::AlignRight
                                   : box_->alignment() == Alignment::Center ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft;
  if (alignment() != (horizontal | Qt::AlignVCenter))
    setAlignment(horizontal | Qt::AlignVCenter);
  // The selection comes after the text, since setting the text would undo it.
  const int start = Utf16Index(wanted, box_->selStart());
  const int end = Utf16Index(wanted, box_->selStart() + box_->selLength());
  if (end > start) {
    if (selectionStart() != start || selectionLength() != end - start) {
      setSelection(start, end - start);
    }
  } else if (hasSelectedText() || cursorPosition() != start) {
    // Placing the caret also drops any selection, so this serves when the model has none but the
    // widget still does.
    setCursorPosition(start);
  }
  mirroring_ = wasMirroring;
}

void TextBoxEdit::pushSelection() {
  if (box_ == nullptr || mirroring_)
    return;
  const QString current = text();
  // While the widget edits, its text runs ahead of the model; the edit report brings the caret.
  if (current != QString::fromStdString(box_->text()))
    return;
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? selectionLength() : 0;
  // Both ends are converted and then subtracted; the widget's own length would count a surrogate
  // pair as 2 where the model counts 1.
  const int first = CodePointIndex(current, start);
  const int last = CodePointIndex(current, start + length);
  if (first != box_->selStart() || last - first != box_->selLength()) {
    box_->setSelection(first, last - first);
  }
}

void TextBoxEdit::typeThroughModel(const QString& typed) {
  // The model types at its own selection, so it must first know where the widget's caret stands.
  pushSelection();
  for (const char32_t code : typed.toUcs4()) {
    if (box_ == nullptr)
      return;  // a handler unloaded the window
    box_->typeCharacter(code);
  }
}

void TextBoxEdit::keyPressEvent(QKeyEvent* event) {
  if (box_ != nullptr && !isReadOnly()) {
    const QString typed = TypedText(*event);
    if (!typed.isEmpty()) {
      // The typed text does not reach QLineEdit, which would insert it a second time; mirror()
      // shows what the model made of it. Other keys go to the widget below, and their edits come
      // back through textEdited.
      typeThroughModel(typed);
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TextBoxEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (box_ == nullptr || isReadOnly() || event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // The composed text is typed like keys; the widget keeps only the composition in progress.
  const QString committed = event->commitString();
  // Built without the commit string, so the widget updates the composition but inserts nothing
  // itself.
  QInputMethodEvent rest(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&rest);
  typeThroughModel(committed);
}

void TextBoxEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (box_ == nullptr || event->button() != Qt::LeftButton ||
      !rect().contains(event->position().toPoint())) {
    return;
  }
  // After the widget has settled its caret and before the click is reported, so that a click
  // handler finds the new selection in the model.
  pushSelection();
  box_->personClick();
}

void ModelPushButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // An ignored key event travels on to the parent widget; the button itself does not act on
    // Enter.
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void DriveCombo::showPopup() {
  // Called before the list opens, so that the popup shows whatever the callback changes in it.
  if (onOpen)
    onOpen();
  QComboBox::showPopup();
}

void DriveCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect text =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // Shortened in the middle, which keeps both ends of a long caption readable. Only the drawing
  // option changes, not the item's text.
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, text.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int lineTop = metrics.height() / 2;
  // The top line runs at half the text's height, behind the caption. The 2 pixels on the right and
  // below make room: drawRect() covers one pixel more than the width, and the light copy is
  // shifted by one. In a widget 100 wide the dark line falls on column 98 and the light one on 99,
  // the last.
  const QRect border = rect().adjusted(0, lineTop, -2, -2);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(border);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(border.translated(1, 1));
  if (caption_.isEmpty())
    return;
  const int textWidth = metrics.horizontalAdvance(WithoutAccessKeys(caption_));
  const QRect captionArea(6, 0, textWidth + 4, metrics.height());
  // Wipes the border behind the caption, so it must follow the lines and precede the text. The
  // area starts at 6 and the text at 8, which leaves a gap of 2 pixels on either side.
  painter.fillRect(captionArea, palette().color(QPalette::Window));
  style()->drawItemText(&painter, captionArea.adjusted(2, 0, 0, 0),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                        caption_, QPalette::WindowText);
}

void EtchedLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  // The dark and light lines fill rows 0 and 1, so the widget must be at least two pixels high.
  painter.drawLine(0, 0, width() - 1, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 1, width() - 1, 1);
}

void DrawnLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  // Runs from corner to corner; a widget one pixel high gives a level line, one a pixel wide an
  // upright one.
  painter.drawLine(0, 0, width() - 1, height() - 1);
}

}  // namespace parvex::qt

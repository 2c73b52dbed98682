/*
 * Ties each kind of control in the model to a Qt widget, in both directions. ViewOfKind picks the
 * one shared ControlView for a kind; its create() makes the widget and connects the person's
 * actions to the model, and place() and mirror() then work on that same widget, which they cast
 * back to the type create() gave it. The views hold no state of their own, so whatever belongs to
 * one control stays in its model, its widget or the connected lambdas. Mirroring sets most
 * properties only where they differ, which makes it cheap to repeat. Handlers check that the view
 * still has a form before they touch the model.
 */
#include "platform/qt/ControlViews.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "platform/CheckBox.h"
#include "platform/CommandButton.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/ProgressBar.h"
#include "platform/TextBox.h"
#include "platform/Toolkit.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Widgets.h"

namespace parvex::qt {

namespace {

// Left shares the way out after the switch, so a value outside the enum is aligned left as well.
Qt::Alignment HorizontalOf(Alignment alignment) {
  switch (alignment) {
    case Alignment::Right:
      return Qt::AlignRight;
    case Alignment::Center:
      return Qt::AlignHCenter;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

// The kind is tested first, which makes the cast valid. create(), place() and mirror() of the
// picture box all rely on this answer and it must stay the same for a control's whole life:
// mirror() casts to a QLabel, which create() makes only for the logo.
bool ShowsLogo(const Control& control) {
  return control.kind() == ControlKind::PictureBox &&
         static_cast<const PictureBox&>(control).picture() == "logo";
}

// A click on the widget is the person's click on the control, while the form is there.
void ClickThrough(FormView& view, QAbstractButton* button, Control& control) {
  // With the view as context object the connection ends when the view goes. The control is
  // captured by reference, so it must live as long as the view reports a form.
  QObject::connect(button, &QAbstractButton::clicked, &view, [&view, &control] {
    if (view.form() != nullptr)
      control.personClick();
  });
}

// setChecked() emits toggled but not clicked, so a mark copied from the model does not come back
// through ClickThrough as a click by the person.
void ShowMark(QWidget* widget, bool marked) {
  auto* button = static_cast<QAbstractButton*>(widget);
  if (button->isChecked() != marked)
    button->setChecked(marked);
}

class LabelView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    auto* label = new ClickableLabel(parent);
    // Left to itself a QLabel guesses the format, and a caption that looks like markup would be
    // shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->onClick = [&view, &control] {
      if (view.form() != nullptr)
        control.personClick();
    };
    return label;
  }

  void mirror(const FormView&, const Control& control, QWidget* widget) const override {
    const auto& model = static_cast<const Label&>(control);
    auto* label = static_cast<QLabel*>(widget);
    const QString text = WithoutAccessKeys(QString::fromStdString(model.caption()));
    if (label->text() != text)
      label->setText(text);
    // Boxed labels centre their text in the height of the box; the others start at the top, as
    // wrapped text should.
    const Qt::Alignment alignment =
        HorizontalOf(model.alignment()) | (model.boxed() ? Qt::AlignVCenter : Qt::AlignTop);
    if (label->alignment() != alignment)
      label->setAlignment(alignment);
    // The frame shape doubles as the sign that the box has been set up, so these four settings are
    // made once and not at each mirroring.
    if (model.boxed() && label->frameShape() != QFrame::Box) {
      label->setFrameStyle(QFrame::Box | QFrame::Plain);
      label->setLineWidth(1);
      label->setMargin(1);
      label->setIndent(2);
    }
  }
};

class TextBoxView final : public ControlView {
 public:
  QWidget* create(FormView&, Control& control, QWidget* parent) const override {
    // The edit gets its model here and keeps in step with it by itself, which is why mirror()
    // below passes it nothing.
    return new TextBoxEdit(static_cast<TextBox&>(control), parent);
  }

  void mirror(const FormView&, const Control&, QWidget* widget) const override {
    static_cast<TextBoxEdit*>(widget)->mirror();
  }
};

// An option button or a check box grows about its middle when it is lower than its mark and
// text, rather than clip them.
QRect MarkedPlace(const QWidget* widget, QRect place) {
  // With a place at top 100 and height 13 and a need of 20, the top moves up by 7 / 2 = 3 to 97
  // and the height becomes 20, so 3 pixels are added above and 4 below. setTop() leaves the bottom
  // edge where it is and so changes the height, which is why setHeight() has to come last. A place
  // that is high enough is returned as it came.
  const int needed = widget->sizeHint().height();
  if (place.height() < needed) {
    place.setTop(place.top() - (needed - place.height()) / 2);
    place.setHeight(needed);
  }
  return place;
}

class OptionButtonView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    auto& option = static_cast<OptionButton&>(control);
    // The caption is read once, here; mirror() follows only the mark.
    auto* radio = new ModelRadioButton(QString::fromStdString(option.caption()), parent);
    ClickThrough(view, radio, control);
    return radio;
  }

  QRect place(const FormView&, const Control&, const QWidget* widget, QRect bounds) const override {
    return MarkedPlace(widget, bounds);
  }

  void mirror(const FormView&, const Control& control, QWidget* widget) const override {
    ShowMark(widget, static_cast<const OptionButton&>(control).value());
  }
};

class CheckBoxView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    auto& check = static_cast<CheckBox&>(control);
    auto* box = new ModelCheckBox(QString::fromStdString(check.caption()), parent);
    ClickThrough(view, box, control);
    return box;
  }

  QRect place(const FormView&, const Control&, const QWidget* widget, QRect bounds) const override {
    return MarkedPlace(widget, bounds);
  }

  void mirror(const FormView&, const Control& control, QWidget* widget) const override {
    ShowMark(widget, static_cast<const CheckBox&>(control).checked());
  }
};

class CommandButtonView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    auto* button = new ModelPushButton(parent);
    // In a dialog Qt would let a push button become the default when it gets the focus. Switched
    // off, the default is left to what the view says in mirror().
    button->setAutoDefault(false);
    ClickThrough(view, button, control);
    return button;
  }

  void mirror(const FormView& view, const Control& control, QWidget* widget) const override {
    const auto& model = static_cast<const CommandButton&>(control);
    auto* button = static_cast<QPushButton*>(widget);
    // The caption goes in whole, unlike a label's: Qt itself turns an ampersand in a button's text
    // into its access key.
    const QString caption = QString::fromStdString(model.caption());
    if (button->text() != caption)
      button->setText(caption);
    if (button->isDefault() != view.showsAsDefault(model))
      button->setDefault(view.showsAsDefault(model));
  }
};

class PictureBoxView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    if (!ShowsLogo(control))
      return new QWidget(parent);
    auto* picture = new QLabel(parent);
    picture->setPixmap(view.logo());
    picture->setAlignment(Qt::AlignCenter);
    return picture;
  }

  // The logo decides the size and the bounds only the top left corner. The 4 extra pixels are the
  // panel frame's 2 on each side, which mirror() puts on.
  QRect place(const FormView& view, const Control& control, const QWidget*,
              QRect bounds) const override {
    // The picture box sizes itself to its picture, inside a sunken border.
    if (ShowsLogo(control))
      bounds.setSize(view.logo().size() + QSize(4, 4));
    return bounds;
  }

  void mirror(const FormView&, const Control& control, QWidget* widget) const override {
    if (!ShowsLogo(control))
      return;
    auto* picture = static_cast<QLabel*>(widget);
    if (picture->frameShape() != QFrame::WinPanel)
      picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  }
};

class FrameView final : public ControlView {
 public:
  QWidget* create(FormView&, Control& control, QWidget* parent) const override {
    // Frames keep the inherited place() and mirror(), so their caption is fixed when the widget is
    // made.
    return new CaptionFrame(QString::fromStdString(static_cast<Frame&>(control).caption()), parent);
  }
};

class LineView final : public ControlView {
 public:
  QWidget* create(FormView&, Control& control, QWidget* parent) const override {
    if (static_cast<Line&>(control).style() == Line::Style::Plain)
      return new DrawnLine(parent);
    return new EtchedLine(parent);
  }

  QRect place(const FormView&, const Control& control, const QWidget*,
              QRect bounds) const override {
    if (static_cast<const Line&>(control).style() != Line::Style::Plain) {
      // A line may have no height in the model; the etched one still gets 2 pixels to be drawn in.
      bounds.setHeight(std::max(2, bounds.height()));
      return bounds;
    }
    // From one end point to the other, both drawn.
    const Bounds& model = control.bounds();
    // Both end points are converted from the model's own bounds, as the pixel bounds passed in do
    // not tell how each end was rounded.
    const QPoint from(Pixels(model.left), Pixels(model.top));
    const QPoint to(Pixels(model.left + model.width), Pixels(model.top + model.height));
    // A QRect made from two points includes both: from (10, 20) to (50, 20) it is 41 wide and 1
    // high, and the adjustment makes that 42 by 2. normalized() is for a line that runs to the
    // left or upwards.
    return QRect(from, to).normalized().adjusted(0, 0, 1, 1);
  }
};

class DriveListView final : public ControlView {
 public:
  QWidget* create(FormView& view, Control& control, QWidget* parent) const override {
    auto* combo = new DriveCombo(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto& list = static_cast<DriveList&>(control);
    // A disk mounted since the list was filled shows when the person opens it.
    combo->onOpen = [&view, &list] {
      if (view.form() != nullptr)
        list.setDrives(view.drives().drives());
    };
    // activated is sent for the person's choice only, not for setCurrentIndex(), so mirroring
    // never sets the model's drive. The form is checked twice because the handler that setDrive()
    // runs may close it.
    QObject::connect(combo, &QComboBox::activated, &view, [&view, &list, combo](int index) {
      if (view.form() == nullptr)
        return;
      list.setDrive(combo->itemData(index).toByteArray().toStdString());
      if (view.form() != nullptr)
        view.mirror(list, combo);  // the Change handler may have said no
    });
    return combo;
  }

  void mirror(const FormView& view, const Control& control, QWidget* widget) const override {
    const auto& model = static_cast<const DriveList&>(control);
    auto* combo = static_cast<QComboBox*>(widget);
    // A copy, since the current drive may have to be added to it for display; the model's own list
    // stays as it is.
    std::vector<std::string> names = model.drives();
    // A current drive that is missing from the list, such as one unmounted since, is added at the
    // end. Without this findData() below would return -1 and the box would show no drive at all.
    if (!model.drive().empty() &&
        std::find(names.begin(), names.end(), model.drive()) == names.end()) {
      names.push_back(model.drive());
    }
    QStringList captions;
    // Relies on one caption for each name, in the same order: ListsAlready and Fill use one index
    // for both.
    for (const std::string& caption : view.drives().captions(names))
      captions.push_back(QString::fromStdString(caption));
    if (!ListsAlready(combo, names, captions))
      Fill(combo, names, captions);
    // Looked up only after Fill, which moves the current item. With no drive in the model and no
    // nameless item the index is -1, which clears the selection.
    const int current = combo->findData(QByteArray::fromStdString(model.drive()));
    if (combo->currentIndex() != current) {
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(current);
    }
  }

 private:
  static bool ListsAlready(const QComboBox* combo, const std::vector<std::string>& names,
                           const QStringList& captions) {
    // The count is compared first so that the index stays within the names. Captions are compared
    // too, since a disk's label can change while its name stays.
    bool same = combo->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < combo->count(); ++i) {
      same = combo->itemData(i).toByteArray().toStdString() == names[static_cast<std::size_t>(i)] &&
             combo->itemText(i) == captions[i];
    }
    return same;
  }

  static void Fill(QComboBox* combo, const std::vector<std::string>& names,
                   const QStringList& captions) {
    // Clearing and adding items would each report a change of the current index that nobody made.
    const QSignalBlocker quiet(combo);
    combo->clear();
    // The item's data is the drive's name; only its text carries a disk's label.
    for (std::size_t i = 0; i < names.size(); ++i)
      combo->addItem(captions[static_cast<int>(i)], QByteArray::fromStdString(names[i]));
    // A narrow list still opens wide enough for its longest mount point.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
  }
};

class ProgressBarView final : public ControlView {
 public:
  QWidget* create(FormView&, Control&, QWidget* parent) const override {
    auto* bar = new ModelProgressBar(parent);
    bar->setTextVisible(false);
    // The bar counts in fixed steps and not in the model's units, so mirror() changes the widget
    // only when the progress has reached another step.
    bar->setRange(0, kProgressSteps);
    return bar;
  }

  void mirror(const FormView&, const Control& control, QWidget* widget) const override {
    const auto& model = static_cast<const ProgressBar&>(control);
    auto* bar = static_cast<QProgressBar*>(widget);
    const int step = ProgressStep(model.value(), model.max());
    if (bar->value() != step)
      bar->setValue(step);
  }
};

}  // namespace

// For kinds whose widget simply fills the control's bounds.
QRect ControlView::place(const FormView&, const Control&, const QWidget*, QRect bounds) const {
  return bounds;
}

void ControlView::mirror(const FormView&, const Control&, QWidget*) const {}

const ControlView& ViewOfKind(ControlKind kind) {
  // Made on the first call and kept until the program ends, so callers may hold on to the
  // reference. One object serves all controls of its kind, so a view must not get members that
  // belong to a single control.
  static const LabelView label;
  static const TextBoxView textBox;
  static const OptionButtonView option;
  static const CheckBoxView check;
  static const CommandButtonView button;
  static const PictureBoxView picture;
  static const FrameView frame;
  static const LineView line;
  static const DriveListView drives;
  static const ProgressBarView bar;
  switch (kind) {
    case ControlKind::Label:
      return label;
    case ControlKind::TextBox:
      return textBox;
    case ControlKind::OptionButton:
      return option;
    case ControlKind::CheckBox:
      return check;
    case ControlKind::CommandButton:
      return button;
    case ControlKind::PictureBox:
      return picture;
    case ControlKind::Frame:
      return frame;
    case ControlKind::Line:
      return line;
    case ControlKind::DriveList:
      return drives;
    case ControlKind::ProgressBar:
      // Leaves the switch for the return below it, which also catches a value outside the enum.
      break;
  }
  return bar;
}

}  // namespace parvex::qt

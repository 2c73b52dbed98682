/*
 * Paints the wizard's side picture and the program's icon with QPainter, from plain shapes and
 * fixed coordinates. The logo is put together from top to bottom out of two helpers, one for the
 * page and one for each disk, while the icon is drawn on a 64-unit square and scaled to the size
 * asked for. A painter keeps its pen and brush from one step to the next, so moving a step can
 * change the colours of those after it. Pixmaps need the QGuiApplication, so call these functions
 * only once it has been made.
 */
#include "platform/qt/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace parvex::qt {

namespace {

const QColor kNight(22, 44, 92);
const QColor kSea(32, 122, 140);
const QColor kPaper(250, 250, 244);
const QColor kFold(206, 214, 224);
const QColor kInk(40, 52, 70);
const QColor kAmber(244, 178, 60);

// A sheet of paper with a folded corner, lines of text on it.
void DrawPage(QPainter& painter, const QRectF& sheet, int lines) {
  // The fold is a share of the width, so the corner keeps its shape on a sheet of another size:
  // the logo's sheet, 52 wide, gets 14.56.
  const qreal fold = sheet.width() * 0.28;
  QPainterPath outline;
  outline.moveTo(sheet.topLeft());
  outline.lineTo(sheet.right() - fold, sheet.top());
  outline.lineTo(sheet.right(), sheet.top() + fold);
  outline.lineTo(sheet.bottomRight());
  outline.lineTo(sheet.bottomLeft());
  outline.closeSubpath();
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(kPaper);
  painter.drawPath(outline);
  QPainterPath corner;
  corner.moveTo(sheet.right() - fold, sheet.top());
  corner.lineTo(sheet.right() - fold, sheet.top() + fold);
  corner.lineTo(sheet.right(), sheet.top() + fold);
  corner.closeSubpath();
  painter.setBrush(kFold);
  painter.drawPath(corner);
  painter.setPen(QPen(kFold.darker(130), 1.5));
  // Dividing by lines + 1 leaves one gap below the last line too, and zero lines do no harm. In
  // the logo (66 - 14.56 - 8) / 5 gives 8.688, so the lines run from y 47.2 to 73.3.
  const qreal gap = (sheet.height() - fold - 8) / (lines + 1);
  for (int i = 1; i <= lines; ++i) {
    const qreal y = sheet.top() + fold + 4 + gap * i;
    // The last line stops at the middle of the sheet, as the end of a paragraph does.
    const qreal right = i == lines ? sheet.center().x() : sheet.right() - 6;
    painter.drawLine(QPointF(sheet.left() + 6, y), QPointF(right, y));
  }
}

// A small 3½-inch disk: body, shutter and label.
void DrawDisk(QPainter& painter, const QRectF& body, const QColor& colour) {
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(colour);
  painter.drawRoundedRect(body, 2, 2);
  // Shutter, slot and label are placed by shares of the body, so they keep their proportions at
  // other sizes; only the slot's 2-pixel drop from the top edge is fixed.
  const qreal w = body.width();
  painter.setBrush(QColor(210, 214, 220));
  painter.drawRect(QRectF(body.left() + w * 0.28, body.top(), w * 0.44, body.height() * 0.34));
  painter.setBrush(kInk);
  painter.drawRect(QRectF(body.left() + w * 0.52, body.top() + 2, w * 0.1, body.height() * 0.24));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(body.left() + w * 0.16, body.top() + body.height() * 0.48, w * 0.68,
                          body.height() * 0.44));
}

}  // namespace

QPixmap DrawLogo() {
  // A new pixmap's pixels are undefined until painted; the gradient below covers them all, so no
  // fill() is needed.
  QPixmap logo(kLogoWidth, kLogoHeight);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kLogoHeight);
  sky.setColorAt(0, kNight);
  sky.setColorAt(1, kSea);
  painter.fillRect(logo.rect(), sky);

  // A few faint stars, for depth.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 70));
  const QPointF stars[] = {{12, 14}, {96, 22}, {104, 60}, {18, 74}, {60, 8}, {86, 104}};
  for (const QPointF& star : stars)
    painter.drawEllipse(star, 1.2, 1.2);

  DrawPage(painter, QRectF(33, 20, 52, 66), 4);

  // The cut, with a pair of scissors' worth of dashes.
  painter.setPen(QPen(kAmber, 2, Qt::DashLine));
  painter.drawLine(QPointF(14, 100), QPointF(104, 100));

  // Arrows from the cut down to the pieces.
  painter.setPen(QPen(kAmber, 2));
  // Each x is within half a pixel of the middle of the disk below it; move these along with the
  // disks.
  for (const qreal x : {34.0, 59.0, 84.0}) {
    painter.drawLine(QPointF(x, 108), QPointF(x, 122));
    painter.drawLine(QPointF(x - 4, 117), QPointF(x, 122));
    painter.drawLine(QPointF(x + 4, 117), QPointF(x, 122));
  }

  const QColor diskColours[] = {QColor(70, 90, 200), QColor(200, 70, 80), QColor(60, 160, 90)};
  for (int i = 0; i < 3; ++i) {
    // The disks start at x 21.5, 46.5 and 71.5, one pixel apart, and i % 2 sets the middle one 10
    // lower. Its bottom edge is then at 162, clear of the name, which starts at 176.
    DrawDisk(painter, QRectF(22 + 25 * i - 0.5, 128 + 10 * (i % 2), 24, 24), diskColours[i]);
  }

  QFont name;
  name.setFamilies({"Liberation Serif", "Tinos", "serif"});
  // A size in pixels, not points, keeps the name inside its 28-pixel strip whatever the screen's
  // resolution.
  name.setPixelSize(22);
  name.setBold(true);
  name.setItalic(true);
  painter.setFont(name);
  painter.setPen(kPaper);
  painter.drawText(QRectF(0, 176, kLogoWidth, 28), Qt::AlignHCenter | Qt::AlignVCenter, "Parvex");
  painter.setPen(QPen(kAmber, 1.5));
  painter.drawLine(QPointF(30, 206), QPointF(88, 206));
  return logo;
}

QPixmap DrawIconPixmap(int size) {
  QPixmap icon(size, size);
  // The rounded tile leaves the corners bare, so they have to be made transparent first.
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here on all coordinates are on the 64-unit square. The divisor is 64.0 because
  // whole-number division would make every size below 64 scale to 0; size 16 gives 0.25.
  painter.scale(size / 64.0, size / 64.0);
  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0, kNight);
  tile.setColorAt(1, kSea);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  // The page, cut along a zigzag; the lower part has moved away.
  QPainterPath upper;
  upper.moveTo(16, 9);
  upper.lineTo(39, 9);
  upper.lineTo(48, 18);
  upper.lineTo(48, 32);
  upper.lineTo(40, 28);
  upper.lineTo(32, 33);
  upper.lineTo(24, 28);
  upper.lineTo(16, 33);
  upper.closeSubpath();
  QPainterPath lower;
  lower.moveTo(16, 40);
  lower.lineTo(24, 35);
  lower.lineTo(32, 40);
  lower.lineTo(40, 35);
  lower.lineTo(48, 40);
  lower.lineTo(48, 56);
  lower.lineTo(16, 56);
  lower.closeSubpath();
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(kPaper);
  painter.drawPath(upper);
  // Only the lower part is shifted; the opposite shift after it puts the cut's line back on the
  // tile's own coordinates.
  painter.translate(3, 3);
  painter.drawPath(lower);
  painter.translate(-3, -3);
  painter.setPen(QPen(kAmber, 3, Qt::SolidLine, Qt::RoundCap));
  // The upper part reaches down to 33 and the shifted lower part up to 35 + 3 = 38, so 35.5 runs
  // midway between them.
  painter.drawLine(QPointF(10, 35.5), QPointF(54, 35.5));
  return icon;
}

QIcon DrawIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(DrawIconPixmap(size));
  return icon;
}

}  // namespace parvex::qt

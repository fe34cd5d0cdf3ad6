#include "platform/tray_icon.h"

#include "platform/cp932.h"
#include "platform/forms/error_report.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// A white "Y" on a blue rounded square, drawn with lines so that it needs no font.
QIcon DrawnIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x5A, 0xA8));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    QPen pen(Qt::white, size * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF centre(size * 0.5, size * 0.52);
    painter.drawLine(QPointF(size * 0.27, size * 0.22), centre);
    painter.drawLine(QPointF(size * 0.73, size * 0.22), centre);
    painter.drawLine(centre, QPointF(size * 0.5, size * 0.80));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? DrawnIcon() : icon;
}

}  // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(std::make_unique<QSystemTrayIcon>(this)) {
  connect(icon_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::Add(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  icon_->setIcon(ApplicationIcon());
  icon_->setToolTip(ToQString(tip_));
  icon_->show();
}

void TrayIcon::Modify(std::string_view tip, std::string_view balloon_text, std::string_view balloon_title) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  balloon_text_ = cp932::CutAtCharBoundary(balloon_text, kBalloonTextBytes);
  balloon_title_ = cp932::CutAtCharBoundary(balloon_title, kBalloonTitleBytes);
  icon_->setToolTip(ToQString(tip_));
  if (icon_->isVisible()) {
    icon_->showMessage(ToQString(balloon_title_), ToQString(balloon_text_), QSystemTrayIcon::Information);
  }
}

void TrayIcon::Remove() { icon_->hide(); }

bool TrayIcon::IsAdded() const { return icon_->isVisible(); }

void TrayIcon::SimulateToolkitActivation(int qt_activation_reason) { Activated(qt_activation_reason); }

void TrayIcon::Activated(int qt_activation_reason) {
  int message = 0;
  switch (qt_activation_reason) {
    case QSystemTrayIcon::Trigger: message = kLeftButtonDown; break;
    case QSystemTrayIcon::Context: message = kRightButtonDown; break;
    default: return;  // double and middle clicks mean nothing to the logger
  }
  if (!OnMessage) return;
  const QPoint cursor = QCursor::pos();
  error_report::Guard([&] { OnMessage(message, cursor); });
}

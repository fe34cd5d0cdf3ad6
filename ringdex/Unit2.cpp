#include "ringdex/Unit2.h"

#include "platform/qt_text.h"
#include "platform/window_frame.h"
#include "ringdex/texts.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace {

// A panel whose outer bevel is lowered and whose inner bevel is raised, one
// pixel each. Drawn by hand so that every style shows the same double edge.
class BevelPanel : public QFrame {
 public:
  explicit BevelPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(2, 2, 2, 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), /*sunken=*/true, 1);
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), /*sunken=*/false, 1);
  }
};

// "ＭＳ Ｐゴシック" at 12 pixels; elsewhere the first Japanese font installed.
QFont BoxFont() {
  QStringList families{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")};
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  for (const QString& preferred : {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                   QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")}) {
    if (japanese.contains(preferred)) families << preferred;
  }
  if (!japanese.isEmpty()) families << japanese.first();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

// The product title with an ideographic space between every two characters.
QString SpacedTitle(std::string_view title) {
  QString spaced;
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (i > 0) spaced += QChar(0x3000);
    spaced += QLatin1Char(title[i]);
  }
  return spaced;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner, std::string_view version) : QDialog(owner), version_(version) {
  setWindowTitle(QStringLiteral("バージョン情報"));
  // A fixed dialog frame: a close button, nothing to minimise, maximise or ask for help.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(298, 257);
  setFont(BoxFont());
  setBackgroundRole(QPalette::Button);

  Panel1 = new BevelPanel(this);
  Panel1->setGeometry(8, 8, 281, 217);

  ProductName = new QLabel(SpacedTitle(texts::kProductTitle), Panel1);
  ProductName->move(17, 8);
  ProductName->adjustSize();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(111, 228, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  Label1 = new QLabel(QStringLiteral("Version"), Panel1);
  Label1->move(80, 24);

  // Centred on the screen at every showing, not over the main window.
  FramePlacement::CentreOnScreen(this);
  FormCreate();
}

void TAboutBox::FormCreate() {
  std::string line = "Version ";
  line += version_;
  Label1->setText(ToQString(line));
  Label1->adjustSize();  // grows to the right from its left edge
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // The box has no cancel button, so Escape does nothing; the frame's close
  // button still closes it.
  if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}


#pragma once

// The About box: the product title and the program's version. The main window
// builds a new one for every showing.

#include <QDialog>

#include <string>
#include <string_view>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // `version`: the main window's version text (CP932).
  explicit TAboutBox(QWidget* owner, std::string_view version);

  QFrame* Panel1;
  QLabel* ProductName;
  QPushButton* OKButton;
  QLabel* Label1;

  // Fills in the version line; the constructor runs it once the components exist.
  void FormCreate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string version_;
};

#pragma once

// The phone book search panel of the main window: a number box and the
// "検索" and "終了" buttons, over the call list at a fixed place. The main
// window shows and hides it and handles the two buttons.

#include <QFrame>

#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TSearchPanel : public QFrame {
  Q_OBJECT
 public:
  // Placed at 88,40 (241 × 57) in `parent`, outside any layout, hidden.
  explicit TSearchPanel(QWidget* parent);

  QLabel* Label1;
  QLineEdit* Edit1;      // takes at most 11 bytes of CP932
  QPushButton* Button1;  // 検索
  QPushButton* Button2;  // 終了

  // Edit1's text as CP932 bytes, exactly as typed.
  std::string TypedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

#pragma once

#include <QDialog>

namespace ui {

// A working window: Form_Load runs once, when it is loaded (at the latest when it is first
// shown), then its navigators open; Form_Activate runs each time it is shown. Both run under
// the error guard. Closing writes the navigators' pending typed text; if that fails the user
// is asked whether to keep editing (the window stays open with the text as typed) or to
// discard it (the window closes). No button is a default or cancel button.
class Form : public QDialog {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);

  void Load();      // idempotent
  int ShowModal();  // Load(), then exec()
  // accept()/reject() close the window without a close event: they write pending text too.
  void done(int result) override;

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // Enter and Escape press nothing
  // Escape closes this window, as it would any dialog (closing as the title bar's button does).
  void fecharComEsc() { fecharComEsc_ = true; }

 private:
  bool carregado_ = false;
  bool fecharComEsc_ = false;
};

}  // namespace ui

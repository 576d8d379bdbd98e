// The About box.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The form's widgets can be changed even through a const dialog; the reference lasts as long
    // as the dialog.
    Ui::AboutDialog& Controls() const { return *ui; }

private:
    std::unique_ptr<Ui::AboutDialog> ui;
};

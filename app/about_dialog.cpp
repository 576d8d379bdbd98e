/*
 * Builds the fixed-size modal dialog; its destructor sits here, where Ui::AboutDialog is a
 * complete type.
 */
#include "app/about_dialog.h"

#include "ui_about_dialog.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>()) {
    ui->setupUi(this);
    setFixedSize(size());
    setModal(true);
    connect(ui->buttonOk, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

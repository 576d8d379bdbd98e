#include "selector_pane.h"

#include "advanced_frame.h"
#include "doc_template.h"
#include "fractal_window.h"
#include "mdi_frame.h"
#include "text_number.h"
#include "ui_selector_form.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <array>

namespace {

// The tree's labels in the order they are listed.
constexpr std::array<const char*, 8> kTreeLabels = {
    "Sierpinski(Odjsecanje)", "Box fraktali",      "Sierpinski(Krivulje)", "Kochina krivulja",
    "Kochina pahuljica",      "Cantorova prasina", "Cantorove gredice",    "Pitagorino stablo"};

// Label to key, in the order the selection compares them.
constexpr std::array<std::pair<const char*, const char*>, 8> kKeyOfLabel = {{
    {"Sierpinski(Odjsecanje)", "Fract2"},
    {"Sierpinski(Krivulje)", "Fract7"},
    {"Box fraktali", "Fract5"},
    {"Kochina krivulja", "Fract8"},
    {"Kochina pahuljica", "Fract9"},
    {"Cantorova prasina", "Fract10"},
    {"Cantorove gredice", "Fract11"},
    {"Pitagorino stablo", "Fract12"},
}};

std::string Text(const QString& text) {
    return text.toStdString();
}

} // namespace

// ---- Frame ------------------------------------------------------------------------------------

Child1Wnd::Child1Wnd(QWidget* parent) : MdiChildFrame(parent) {
    // A thin border without caption, system menu, sizing border or boxes.
    setWindowFlags(Qt::FramelessWindowHint);
}

lijevo* Child1Wnd::Form() const {
    return qobject_cast<lijevo*>(widget());
}

void Child1Wnd::Reposition() {
    const MdiFrameWindow* mainFrame = GetMDIFrame();
    if (mainFrame == nullptr) {
        return;
    }
    const int height = std::max(0, mainFrame->frameGeometry().height() - kHeightLess);
    raise();
    if (geometry() != QRect(0, 0, kWidth, height)) {
        setGeometry(0, 0, kWidth, height);
    }
}

void Child1Wnd::resizeEvent(QResizeEvent* event) {
    MdiChildFrame::resizeEvent(event);
    Reposition();
}

void Child1Wnd::keyPressEvent(QKeyEvent* event) {
    // Characters typed at the frame itself are discarded.
    event->accept();
}

Child1Wnd* MakeSelectorFrame() {
    auto* frame = new Child1Wnd;
    frame->setWidget(new lijevo);
    return frame;
}

// ---- Form -------------------------------------------------------------------------------------

lijevo::lijevo(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::SelectorForm>()) {
    ui->setupUi(this);
    // The controls stand where the form puts them, from the top-left corner, whatever the
    // pane's size.
    setMinimumSize(0, 0);
    // Only a change of the selection counts: a tree that merely gains the focus moves its
    // current item without selecting anything.
    connect(ui->treeFractals, &QTreeWidget::itemSelectionChanged, this,
            [this] { OnSelchangedTree(ui->treeFractals->selectedItems().value(0)); });
    connect(ui->buttonShowFull, &QPushButton::clicked, this, &lijevo::OnShowFull);
    connect(ui->buttonAdvanced, &QPushButton::clicked, this, &lijevo::OnAdvanced);
}

lijevo::~lijevo() = default;

void lijevo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!filled) {
        Fill();
    }
}

void lijevo::Fill() {
    filled = true;
    auto* root = new QTreeWidgetItem(ui->treeFractals, {QString::fromLatin1(kRootLabel)});
    for (const char* label : kTreeLabels) {
        new QTreeWidgetItem(root, {QString::fromLatin1(label)});
    }
    root->setExpanded(false);
    ui->editStartX->setText(QStringLiteral("0"));
    ui->editStartY->setText(QStringLiteral("0"));
    ui->editEndX->setText(QStringLiteral("500"));
    ui->editEndY->setText(QStringLiteral("0"));
}

std::string lijevo::KeyOfLabel(const std::string& label) {
    for (const auto& [treeLabel, key] : kKeyOfLabel) {
        if (label == treeLabel) {
            return key;
        }
    }
    return label;
}

void lijevo::OnSelchangedTree(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const QString label = item->text(0);
    ui->labelSelection->setText(QStringLiteral("Preview: ") + label);
    typeKey = KeyOfLabel(Text(label));
    repaint();
}

void lijevo::OnShowFull() {
    auto* paneFrame = qobject_cast<MdiChildFrame*>(parentWidget());
    CChildFrame* frame =
        NewFractalWindow(paneFrame != nullptr ? paneFrame->GetMDIFrame() : nullptr);
    if (frame == nullptr) {
        return;
    }
    frame->selectorPane = this;
    frame->openedWithLink = true;
    frame->startX = AtoiSaturating(Text(ui->editStartX->text()));
    frame->startY = AtoiSaturating(Text(ui->editStartY->text()));
    frame->endX = AtoiSaturating(Text(ui->editEndX->text()));
    frame->endY = AtoiSaturating(Text(ui->editEndY->text()));
    ShowFractalWindow(*frame);
}

void lijevo::OnAdvanced() {
    auto* paneFrame = qobject_cast<MdiChildFrame*>(parentWidget());
    MdiFrameWindow* mainFrame = paneFrame != nullptr ? paneFrame->GetMDIFrame() : nullptr;
    DocTemplate* editorTemplate = mainFrame != nullptr ? mainFrame->EditorTemplate() : nullptr;
    if (editorTemplate == nullptr) {
        return;
    }
    auto* editor = qobject_cast<AdvancedFrame*>(
        editorTemplate->CreateNewFrame(editorTemplate->CreateNewDocument()));
    if (editor == nullptr) {
        return;
    }
    editor->typeKey = typeKey;
    editor->resetModel = 1;
    editor->show();
}

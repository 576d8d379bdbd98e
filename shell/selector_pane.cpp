/*
 * Fills the pane's tree with the fractal kinds and the gallery's figures, and turns a selection
 * and the typed line into a new window or an editor. A change of selection settles typeKey and
 * galleryFigure; both button handlers read them later and take the gallery path whenever
 * galleryFigure is not empty. The form reaches the main window by climbing to its enclosing frame,
 * and without one neither an editor nor a gallery figure is opened. The tree is filled once, at
 * the first show, and the frame puts itself back at the left edge after a resize.
 */
#include "shell/selector_pane.h"

#include "document/gallery.h"

#include "fractals/kinds.h"
#include "shell/form_fit.h"
#include "shell/fractal_window.h"
#include "shell/mdi_frame.h"
#include "shell/text_number.h"
#include "ui_selector_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>

namespace {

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
    return qobject_cast<lijevo*>(ScrollingForm());
}

void Child1Wnd::Reposition() {
    const MdiFrameWindow* mainFrame = GetMDIFrame();
    if (mainFrame == nullptr) {
        return;
    }
    // A main window 700 high gives a pane 610 high; one lower than 90 gives 0 instead of a
    // negative height.
    const int height = std::max(0, mainFrame->frameGeometry().height() - kHeightLess);
    raise();
    // Setting the geometry can send a resize event, whose handler calls this method again; the
    // comparison ends that loop once the pane fits.
    if (geometry() != QRect(0, 0, kWidth, height)) {
        setGeometry(0, 0, kWidth, height);
    }
    // A pane made again while the workspace is shown can be placed before its layout has
    // taken its size: its form would stay squeezed into the corner until the next resize.
    if (QLayout* contents = layout();
        contents != nullptr && contents->geometry() != contentsRect()) {
        contents->setGeometry(contentsRect());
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
    // The frame has no parent yet, so the caller must place it in a workspace or delete it.
    auto* frame = new Child1Wnd;
    frame->SetScrollingForm(new lijevo);
    return frame;
}

// ---- Form -------------------------------------------------------------------------------------

lijevo::lijevo(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::SelectorForm>()) {
    ui->setupUi(this);
    FitFormTexts(*this);
    // Labels longer than the tree is wide scroll sideways, and show in full as tooltips.
    ui->treeFractals->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would take the width left over, whatever its contents need, and
    // long labels would not scroll.
    ui->treeFractals->header()->setStretchLastSection(false);
    ui->treeFractals->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only a change of the selection counts: a tree that merely gains the focus moves its
    // current item without selecting anything.
    connect(ui->treeFractals, &QTreeWidget::itemSelectionChanged, this,
            [this] { OnSelchangedTree(ui->treeFractals->selectedItems().value(0)); });
    connect(ui->buttonShowFull, &QPushButton::clicked, this, &lijevo::OnShowFull);
    connect(ui->buttonAdvanced, &QPushButton::clicked, this, &lijevo::OnAdvanced);
}

// Defined here, where Ui::SelectorForm is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
lijevo::~lijevo() = default;

void lijevo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitFormTexts(*this);
    }
}

void lijevo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A form can be shown many times; without the flag each show would add both roots again and
    // reset the typed line.
    if (!filled) {
        // The font in use is known for sure once the form is shown.
        FitFormTexts(*this);
        Fill();
    }
}

void lijevo::Fill() {
    filled = true;
    auto* root = new QTreeWidgetItem(ui->treeFractals, {QString::fromLatin1(kRootLabel)});
    for (const FractalKind& kind : FractalKinds()) {
        const QString label = QString::fromLatin1(kind.treeLabel.data(),
                                                  static_cast<qsizetype>(kind.treeLabel.size()));
        // Kinds carry no data of their own: a selected one is found again by its label, so the
        // label must stay as FractalKinds() gives it.
        auto* item = new QTreeWidgetItem(root, {label});
        item->setToolTip(0, label);
    }
    root->setExpanded(false);
    auto* gallery = new QTreeWidgetItem(ui->treeFractals, {QString::fromLatin1(kGalleryLabel)});
    for (const GalleryFigure& figure : GalleryFigures()) {
        auto* item =
            new QTreeWidgetItem(gallery, {QString::fromStdString(GalleryLabel(figure.name))});
        // The figure is found by its file's name, which the renderer's --preset takes too.
        item->setData(0, Qt::UserRole, QString::fromLatin1(figure.name));
        item->setToolTip(
            0, QStringLiteral("%1 (%2)").arg(item->text(0), QString::fromLatin1(figure.name)));
    }
    gallery->setExpanded(false);
    ui->editStartX->setText(QStringLiteral("0"));
    ui->editStartY->setText(QStringLiteral("0"));
    ui->editEndX->setText(QStringLiteral("500"));
    ui->editEndY->setText(QStringLiteral("0"));
}

// "Kochina krivulja", for one, gives "Fract8". A root's label goes through here too, so typeKey
// can hold text that is no kind's key.
std::string lijevo::KeyOfLabel(const std::string& label) {
    const FractalKind* kind = FindKindByLabel(label);
    return kind != nullptr ? std::string(kind->typeKey) : label;
}

void lijevo::OnSelchangedTree(QTreeWidgetItem* item) {
    // With nothing selected the handler gets null, and the earlier choice stays in force.
    if (item == nullptr) {
        return;
    }
    const QString label = item->text(0);
    ui->labelSelection->setText(QStringLiteral("Preview: ") + label);
    // The gallery's root has no parent, so selecting it does not count as selecting a figure.
    const QTreeWidgetItem* parent = item->parent();
    const bool inGallery =
        parent != nullptr && parent->text(0) == QString::fromLatin1(kGalleryLabel);
    const std::string name = Text(item->data(0, Qt::UserRole).toString());
    const std::optional<FractalDocument> figure = inGallery ? GalleryDocument(name) : std::nullopt;
    // Both fields are set at each selection, so a figure chosen earlier cannot linger and send the
    // buttons down the gallery path once a kind is selected.
    galleryFigure = figure ? name : std::string();
    typeKey = figure ? figure->scene.typeKey : KeyOfLabel(Text(label));
    repaint();
}

MdiChildFrame* lijevo::Frame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<MdiChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void lijevo::OnShowFull() {
    const MdiChildFrame* paneFrame = Frame();
    // A gallery figure brings its own scene, so the four edits are not read for it.
    if (!galleryFigure.empty()) {
        OpenFigure(false);
        return;
    }
    const TypedLineRead typed =
        ReadTypedLine({Text(ui->editStartX->text()), Text(ui->editStartY->text()),
                       Text(ui->editEndX->text()), Text(ui->editEndY->text())});
    FractalWindowRequest request;
    request.scene.line = typed.line;
    request.clampedNote = typed.clampedNote;
    request.opener = this;
    // The source reads typeKey when it is called, not now, so it follows later selections.
    // QPointer turns null when the pane is destroyed, and the key is then empty.
    request.kindSource = [pane = QPointer<lijevo>(this)] {
        return pane ? pane->typeKey : std::string();
    };
    OpenFractalWindow(paneFrame != nullptr ? paneFrame->GetMDIFrame() : nullptr,
                      std::move(request));
}

void lijevo::OpenFigure(bool inEditor) {
    const MdiChildFrame* paneFrame = Frame();
    MdiFrameWindow* mainFrame = paneFrame != nullptr ? paneFrame->GetMDIFrame() : nullptr;
    std::optional<FractalDocument> figure = GalleryDocument(galleryFigure);
    if (mainFrame == nullptr || !figure) {
        return;
    }
    // The holder is set on this copy of the document, and the main window receives it with the
    // figure.
    figure->holder = inEditor ? FractalDocument::Holder::Editor : FractalDocument::Holder::Window;
    mainFrame->OpenFigure(*figure);
}

void lijevo::OnAdvanced() {
    if (!galleryFigure.empty()) {
        OpenFigure(true);
        return;
    }
    const MdiChildFrame* paneFrame = Frame();
    if (MdiFrameWindow* mainFrame = paneFrame != nullptr ? paneFrame->GetMDIFrame() : nullptr) {
        mainFrame->OpenEditor(typeKey);
    }
}

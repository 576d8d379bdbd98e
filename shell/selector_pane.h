// The selector pane: the tree of kinds, the initial line, "Show full" and "Advanced". It stays
// pinned to the left edge of the main window's workspace.
#pragma once

#include "shell/mdi_child.h"

#include <QWidget>
#include <memory>
#include <string>

class QTreeWidgetItem;
namespace Ui {
class SelectorForm;
}

class Child1Wnd : public MdiChildFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 170;
    static constexpr int kHeightLess = 90;

    explicit Child1Wnd(QWidget* parent = nullptr);

    // Puts the pane back at the workspace's top-left corner, 170 wide and as high as the main
    // window's outer height less 90.
    void Reposition();

    class lijevo* Form() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class lijevo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kRootLabel = "Fractal structures";
    // The second root: the gallery's figures, by name.
    static constexpr const char* kGalleryLabel = "Galerija";

    explicit lijevo(QWidget* parent = nullptr);
    ~lijevo() override;

    std::string typeKey;
    // The gallery figure selected, by name; empty while a kind is.
    std::string galleryFigure;

    Ui::SelectorForm& Controls() const { return *ui; }

    // Handlers of the form's controls.
    void OnSelchangedTree(QTreeWidgetItem* item);
    void OnShowFull();
    void OnAdvanced();
    // Opens the selected gallery figure as a fractal window, or in an editor.
    void OpenFigure(bool inEditor);

    // The pane's frame, or nullptr.
    MdiChildFrame* Frame() const;

    // The type key of a tree label; a label that names no kind is its own key.
    static std::string KeyOfLabel(const std::string& label);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Fill();

    std::unique_ptr<Ui::SelectorForm> ui;
    bool filled = false;
};

// Makes the selector pane's frame with its form inside.
Child1Wnd* MakeSelectorFrame();

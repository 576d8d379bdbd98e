// View > "Boje": how the active fractal window colours its figures.
#include "app/main_frame.h"

#include "fractals/palettes.h"
#include "shell/fractal_window.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>

namespace {

// A palette's name as the menu shows it: "Viridis", "Magma", ...
QString PaletteCaption(Palette palette) {
    // A string_view need not end in a null character, so its length is passed along.
    const std::string_view name = PaletteName(palette);
    QString caption = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // Needs a name of at least one character; an empty one has no caption[0] to change.
    caption[0] = caption[0].toUpper();
    return caption;
}

} // namespace

QMenu* CMainFrame::CreateColourMenu() {
    auto* menu = new QMenu(QStringLiteral("&Boje"), this);
    menu->setObjectName(QStringLiteral("colourMenu"));
    // Changes one part of the active window's colours.
    const auto change = [this](auto edit) {
        if (CTorvelinView* view = ActiveFractalView()) {
            ColourScheme colours = view->Colours();
            edit(colours);
            view->SetColours(colours);
        }
    };
    // An action group is exclusive by default, so one mode is marked at a time. The palettes have
    // a group of their own, which keeps their mark independent of the mode's.
    auto* modes = new QActionGroup(menu);
    for (const ColourMode mode : kColourModes) {
        const std::string_view caption = ColourModeCaption(mode);
        QAction* action = menu->addAction(
            QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
        action->setCheckable(true);
        // The number is what the aboutToShow handler compares to find the action to mark.
        action->setData(static_cast<int>(mode));
        modes->addAction(action);
        // `mode` is captured by value, as the loop variable is gone by the time the action fires.
        connect(action, &QAction::triggered, this,
                [change, mode] { change([mode](ColourScheme& c) { c.mode = mode; }); });
    }
    menu->addSeparator();
    QMenu* palettes = menu->addMenu(QStringLiteral("&Palette"));
    auto* paletteGroup = new QActionGroup(palettes);
    for (const Palette palette : kPalettes) {
        QAction* action = palettes->addAction(PaletteCaption(palette));
        action->setCheckable(true);
        action->setData(static_cast<int>(palette));
        paletteGroup->addAction(action);
        connect(action, &QAction::triggered, this, [change, palette] {
            change([palette](ColourScheme& c) {
                c.palette = palette;
                // Choosing a palette for black figures means colour: by level, the first.
                if (c.mode == ColourMode::Black) {
                    c.mode = ColourMode::ByLevel;
                }
            });
        });
    }
    QAction* smooth = menu->addAction(QStringLiteral("&Glatki rubovi"));
    smooth->setCheckable(true);
    smooth->setObjectName(QStringLiteral("smoothEdges"));
    // The signal carries the state after the click, so it can be stored as it is.
    connect(smooth, &QAction::triggered, this,
            [change](bool on) { change([on](ColourScheme& c) { c.smooth = on; }); });
    QAction* background = menu->addAction(QStringLiteral("&Background Colour..."));
    connect(background, &QAction::triggered, this, [this, change] {
        // The view is needed here for the colour the dialog starts from. After the dialog closes,
        // `change` looks the active view up again instead of relying on this pointer.
        CTorvelinView* view = ActiveFractalView();
        if (view == nullptr) {
            return;
        }
        const COLORREF now = view->Colours().background;
        const QColor chosen =
            QColorDialog::getColor(QColor(GetRValue(now), GetGValue(now), GetBValue(now)), this,
                                   QStringLiteral("Background Colour"));
        // Cancelling the dialog returns an invalid colour, and the background stays as it was.
        if (chosen.isValid()) {
            change([chosen](ColourScheme& c) {
                c.background = RGB(chosen.red(), chosen.green(), chosen.blue());
            });
        }
    });
    // The marks show the active window's colours whenever the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, modes, paletteGroup, palettes, smooth] {
        const CTorvelinView* view = ActiveFractalView();
        // Without a fractal window the marks show a default scheme, on entries that are disabled
        // below.
        const ColourScheme colours = view != nullptr ? view->Colours() : ColourScheme{};
        // setChecked does not emit triggered, so refreshing the marks never writes colours back to
        // the view.
        smooth->setChecked(colours.smooth);
        for (QAction* action : modes->actions()) {
            action->setChecked(action->data().toInt() == static_cast<int>(colours.mode));
            action->setEnabled(view != nullptr);
        }
        for (QAction* action : paletteGroup->actions()) {
            action->setChecked(action->data().toInt() == static_cast<int>(colours.palette));
        }
        // Disabling the submenu is enough to put its palettes out of reach, so they are not
        // disabled one by one.
        palettes->setEnabled(view != nullptr);
        for (QAction* action : menu->actions()) {
            // Leaves the smooth edges and background entries: the submenu and the modes were
            // handled above, and a separator has no state to set.
            if (action->menu() == nullptr && !action->isSeparator() &&
                !modes->actions().contains(action)) {
                action->setEnabled(view != nullptr);
            }
        }
    });
    return menu;
}

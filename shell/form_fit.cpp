#include "shell/form_fit.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kGap = 4;

// The height a word-wrapped label's lines take at the width, each line a full line of the font
// (the label's own estimate can leave the last line's descenders under the next control).
int WrappedHeight(const QLabel& label, int width) {
    const QMargins margins = label.contentsMargins();
    const int inner = std::max(1, width - margins.left() - margins.right() - 2 * label.margin());
    const QRect lines = label.fontMetrics().boundingRect(QRect(0, 0, inner, 1 << 20),
                                                         Qt::TextWordWrap, label.text());
    return std::max(label.heightForWidth(width),
                    lines.height() + margins.top() + margins.bottom() + 2 * label.margin());
}

// Grows the label to what its text needs, keeping its top-left corner.
void FitLabel(QLabel& label) {
    if (label.text().isEmpty()) {
        return;
    }
    const QSize need = label.sizeHint();
    const int width = std::max(label.width(), label.wordWrap() ? 0 : need.width());
    const int height =
        std::max(label.height(), label.wordWrap() ? WrappedHeight(label, width) : need.height());
    label.resize(width, height);
}

// Moves every control below `moved` in its column that it now runs into, or comes within a gap
// of, down out of its way; and so on down the column.
void PushDown(const QWidget& moved, const QRect& before, QWidget& form) {
    const QRect area = moved.geometry();
    for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        const bool below = place.top() > before.top() && !place.intersects(before);
        const bool sameColumn = place.left() <= area.right() && place.right() >= area.left();
        if (other == &moved || qobject_cast<QGroupBox*>(other) != nullptr || !below ||
            !sameColumn || place.top() > area.bottom() + kGap) {
            continue;
        }
        other->move(place.left(), area.bottom() + 1 + kGap);
        PushDown(*other, place, form);
    }
}

// Moves every sibling that the label runs into only since it grew out of its way: to its right,
// or, below a label whose text wraps onto more lines, down the column.
void ClearRightOf(const QLabel& label, const QRect& before, QWidget& form) {
    if (label.wordWrap()) {
        PushDown(label, before, form);
        return;
    }
    const QRect area = label.geometry();
    for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        if (other == &label || qobject_cast<QGroupBox*>(other) != nullptr ||
            place.left() < before.left() || place.intersects(before) || !place.intersects(area)) {
            continue;
        }
        other->move(area.right() + 1 + kGap, place.top());
    }
}

// Grows the frame to hold, below its title, every control that lies partly inside it.
void EncloseControls(QGroupBox& group, QWidget& form) {
    const int title = group.fontMetrics().height();
    QRect frame = group.geometry();
    for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == &group || qobject_cast<QGroupBox*>(other) != nullptr ||
            !other->geometry().intersects(group.geometry())) {
            continue;
        }
        const QRect place = other->geometry();
        frame.setTop(std::min(frame.top(), place.top() - title - kGap));
        frame.setBottom(std::max(frame.bottom(), place.bottom() + kGap));
        frame.setLeft(std::min(frame.left(), place.left() - kGap));
        frame.setRight(std::max(frame.right(), place.right() + kGap));
    }
    frame.setTop(std::max(frame.top(), 0));
    group.setGeometry(frame);
    group.lower();
}

} // namespace

void FitFormTexts(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect before = label->geometry();
        FitLabel(*label);
        if (label->geometry() != before) {
            ClearRightOf(*label, before, form);
        }
    }
    for (QGroupBox* group : form.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        EncloseControls(*group, form);
    }
    const QRect all = form.childrenRect();
    form.setMinimumSize(std::max(form.minimumWidth(), all.right() + 1 + kGap),
                        std::max(form.minimumHeight(), all.bottom() + 1 + kGap));
}

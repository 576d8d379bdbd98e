#include "model_form.h"

#include "advanced_frame.h"

Advaced::Advaced(QWidget* parent) : QWidget(parent) {}

Advaced::~Advaced() = default;

AdvancedFrame* Advaced::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<AdvancedFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

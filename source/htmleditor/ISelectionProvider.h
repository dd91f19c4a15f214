#pragma once
// How a section's command controller reads the format at the caret.

#include "htmleditor/SelectionState.h"

namespace htmleditor {

class ISelectionProvider {
public:
    virtual ~ISelectionProvider() = default;
    virtual SelectionState selectionState() const = 0;
};

}  // namespace htmleditor

#pragma once
// The name/value grid as the main window uses it.

#include "controls/custom_name_value_grid.h"

namespace lk63 {

class TInspectorGrid : public TCustomInspector {
public:
    using TCustomInspector::TCustomInspector;
};

}  // namespace lk63

/*
 * Builds the PDF dash operator for a frame style, with dashes 6 and dots 2 times the line width.
 * Each style other than the four dashed ones gives the solid pattern.
 */
#include "pdf/dash_operator.h"

#include "pdf/format_number.h"

namespace lk63 {

std::string DashOperator(TrpFrameStyle style, double width) {
    // Most frames are solid: no lengths to write.
    if (style != TrpFrameStyle::fsDash && style != TrpFrameStyle::fsDot && style != TrpFrameStyle::fsDashDot &&
        style != TrpFrameStyle::fsDashDotDot)
        return "[] 0 d";
    // Each number carries its own trailing space, so the pieces concatenate into a space-separated
    // array.
    const std::string dash = FormatNumber(6 * width) + " ";
    const std::string dot = FormatNumber(2 * width) + " ";
    switch (style) {
        case TrpFrameStyle::fsDash:
            return "[" + dash + "] 0 d";
        case TrpFrameStyle::fsDot:
            // PDF dash arrays alternate on and off lengths. fsDot is a dot on and a dash off, and
            // fsDashDot is dash on, dash off, dot on, dash off.
            return "[" + dot + dash + "] 0 d";
        case TrpFrameStyle::fsDashDot:
            return "[" + dash + dash + dot + dash + "] 0 d";
        case TrpFrameStyle::fsDashDotDot:
            return "[" + dash + dash + dot + dash + dot + dash + "] 0 d";
        case TrpFrameStyle::fsSolid:
        case TrpFrameStyle::fsDouble:
        case TrpFrameStyle::fsAltDot:
        case TrpFrameStyle::fsSquare:
            break;
    }
    return "[] 0 d";
}

}  // namespace lk63

#pragma once
// The tool state of the integrated findings view, handed to the host (the
// main window) through the request's tool-arm hook so that the host arms
// the same drawing tool on its own views.

#include <QString>

#include <cstdint>

struct PivexToolState {
    /// Name of the checked tool ("nenhum" for none of the known tools);
    /// empty when no tool is checked.
    QString toolName;
    QString descriptionReference;  ///< the chosen description's reference
    QString regionReference;       ///< the active region (a tooth: its number)
    QString regionName;            ///< the active region's label
    QString labelText;             ///< the text of the information panel's text row
    std::uint32_t colourArgb = 0;  ///< the tool colour, 0xAARRGGBB; 0 when not valid
    int lineThickness = 0;         ///< 0 without the thickness box
    int textSize = 0;              ///< 0 without the font-size box
    bool autoBold = false;
};

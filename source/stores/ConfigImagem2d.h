#pragma once
// The 2D image display settings that a study and its treatment plan carry
// (the plan XML stores them under these element names).

struct ConfigImagem2d {
    /// Window and level of the slice images.
    double colorWindow = 5000;
    double colorLevel = 1500;
    /// Lighting and opacity of the image slices.
    double ambiente = 0.5;
    double difuso = 1.0;
    double opacidade = 1.0;
    /// Sharpening of the slice views: on, amount, radius.
    int filtrompr = 0;
    int qtdfiltrompr = 0;
    double raiofiltrompr = 0;
    /// The same for the panoramic view.
    int filtropan = 0;
    int qtdfiltropan = 0;
    double raiofiltropan = 0;
    /// The same for the cross-sections.
    int filtrocts = 0;
    int qtdfiltrocts = 0;
    double raiofiltrocts = 0;
};

#pragma once

#include <QStringList>

class CFormBuilder;

/// Sets pane `lado`'s controls up from the pieces of a phase's name, as the
/// planning panel's double click asks ("Cortes_3x4_40_2": prefix, matrix,
/// size and step; "Axi_x_40" a size, "Pan_x_30" a panoramic height). Fewer
/// than four pieces change nothing; the cross-section pane cuts once, after
/// every combo is set.
void aplicarFaseNoPainel(CFormBuilder* b, int lado, const QStringList& partes);

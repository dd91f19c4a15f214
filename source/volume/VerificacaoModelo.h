#pragma once
// Which checked read a surface model file gets in the study, by the rules
// of the model import (CVolumeCTR::importarArquivoMalha): ".stl", ".pd" and
// ".obj" whatever their case, ".ply" and ".wrl" in lower case only; an OBJ
// with a ".mtl" of the same base name beside it is read with its material.
// Every file passes the model guard (platform/CGuardaMalha.h) before a VTK
// reader sees it.

#include "platform/CGuardaMalha.h"

#include <QString>

class IEventListener;

/// The reader the import gives `caminho`; false for a name the import reads
/// nothing from. `material` receives the ".mtl" of an OBJ that has one.
bool formatoModelo(const QString& caminho, ozra::plataforma::FormatoMalha& formato, QString& material);

/// Whether the model guard lets `caminho` through to its reader (a name the
/// import reads nothing from passes); false with the guard's reason.
bool modeloLegivel(const QString& caminho, QString* motivo);

/// Tells the user that the model `caminho` was not read and why (a warning
/// naming the file), and writes it to the program log and, through
/// `ouvinte` when there is one, to the window's log.
void avisarModeloRecusado(IEventListener* ouvinte, const QString& caminho, const QString& motivo);

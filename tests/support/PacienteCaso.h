#pragma once
// A patient's study as the viewer leaves it, of a patient no test has seen
// before: a few DICOM slices (written with GDCM) whose PatientName stands
// in DICOM's caret form "Quelbrant^Ysolde", born 14 February 1987, studied
// on 12 March 2024, referred by "Drummond^Ines"; beside it the case folder
// "<series>_imagens" with the case record "paciente.cef", left empty (the
// patient form never saved) or filled by the user. The series is read
// through the DICOM guard: the test points it at this build's child.

#include "app/ListasPontos.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/dicom/FabricaDicom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

namespace ozra::teste {

struct PacienteCaso {
    /// What the filled record says, where it differs from the DICOM.
    static constexpr const char* kNomeRegistro = "Ysolde Quelbrant Prado";
    static constexpr const char* kNascimentoRegistro = "20/06/1985";
    static constexpr const char* kExameRegistro = "15/03/2024";
    static constexpr const char* kIndicacaoRegistro = "Dra. Lia Campos";

    QString serie;
    QString caso;

    /// Writes the study under `raiz` as "<nome>" and "<nome>_imagens".
    /// `comNascimento` false leaves PatientBirthDate empty, as anonymised
    /// studies do.
    static PacienteCaso gravar(const QString& raiz, const QString& nome, bool registroPreenchido,
                               bool comNascimento = true) {
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        PacienteCaso p;
        p.serie = QDir(raiz).filePath(nome);
        p.caso = p.serie + QStringLiteral("_imagens");
        EXPECT_TRUE(QDir().mkpath(p.serie) && QDir().mkpath(p.caso));
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1143.189", i)
                            .campo(0x0010, 0x0010, "PN", "Quelbrant^Ysolde")
                            .campo(0x0010, 0x0030, "DA", comNascimento ? "19870214" : "")
                            .campo(0x0008, 0x0020, "DA", "20240312")
                            .campo(0x0008, 0x0090, "PN", "Drummond^Ines")
                            .gravar(QStringLiteral("%1/IM%2.dcm").arg(p.serie).arg(i, 4, 10, QLatin1Char('0'))));
        RegistroCaso registro;
        registro.limpar();
        registro.seqAtend = 189;
        if (registroPreenchido) {
            registro.setNome(QLatin1String(kNomeRegistro));
            RegistroCaso::definirTexto(registro.dataNasc, QLatin1String(kNascimentoRegistro));
            RegistroCaso::definirTexto(registro.dataAtend, QLatin1String(kExameRegistro));
            RegistroCaso::definirTexto(registro.indicacao, QLatin1String(kIndicacaoRegistro));
        }
        ListasPontos listas;
        QString erro;
        EXPECT_TRUE(salvarCaso(QDir(p.caso).filePath(QStringLiteral("paciente.cef")), listas, registro, &erro))
            << erro.toStdString();
        return p;
    }
};

}  // namespace ozra::teste

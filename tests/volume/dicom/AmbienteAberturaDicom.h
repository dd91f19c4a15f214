#pragma once
// Shared by the DICOM open and import tests: the guard's child of the build
// tree with a short time limit, the platform log kept, the question seam
// scripted, the study's conversion installed, settings cleared, and a study
// made as the main window makes it.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ui/IConversaoDicom.h"
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/dicom/CapturaLog.h"
#include "support/dicom/FabricaDicom.h"
#include "support/dicom/ReferenciaDicom.h"
#include "support/dicom/SeriesTeste.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConversaoDicomEstudo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <memory>

class AmbienteAberturaDicom : public ::testing::Test {
protected:
    void SetUp() override {
        ozra::teste::aplicacao();
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
        ozra::plataforma::CGuardaDicom::compartilhada().definirLimiteTempoMs(ozra::teste::kLimiteTempoTesteMs);
        ozra::teste::capturarLogDoTeste();
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->carregarIni();
        for (const char* chave : {"UltimoAberto", "abrirAvancado", "FlipZ"})
            cfg->gravarValor(QString::fromLatin1(chave), QString(), false);
        cfg->gravarValor(QStringLiteral("Teste"), QStringLiteral("S"), false);
        m_interacaoAntes = CInteracaoUsuario::instalar(&roteiro);
        m_conversaoAntes = definirConversaoDicom(&conversao);
        raiz = ozra::teste::pastaPessoal() + QStringLiteral("/dicom-") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(raiz).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(raiz));
    }
    void TearDown() override {
        CInteracaoUsuario::instalar(m_interacaoAntes);
        definirConversaoDicom(m_conversaoAntes);
        ozra::plataforma::definirFuncaoLog(nullptr);
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }

    QString novaPasta(const QString& nome) const {
        const QString p = raiz + QLatin1Char('/') + nome;
        QDir().mkpath(p);
        return p;
    }
    /// A folder holding copies of `arquivos` only: what the reference reads.
    QString copiaLimpa(const QString& nome, const QStringList& arquivos) const {
        const QString p = novaPasta(nome);
        for (const QString& a : arquivos) QFile::copy(a, p + QLatin1Char('/') + QFileInfo(a).fileName());
        return p;
    }
    /// A copy of every plain file of `origem`.
    QString copiarPasta(const QString& origem, const QString& nome) const {
        const QString p = novaPasta(nome);
        for (const QString& n : QDir(origem).entryList(QDir::Files | QDir::Hidden))
            QFile::copy(origem + QLatin1Char('/') + n, p + QLatin1Char('/') + n);
        return p;
    }
    /// Every file under `pasta` (relative paths, sorted).
    static QStringList arvore(const QString& pasta) {
        QStringList r;
        QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) r << QDir(pasta).relativeFilePath(it.next());
        r.sort();
        return r;
    }

    /// Answers the open-mode box by clicking the button with one of the
    /// texts (English or Portuguese).
    void escolherModo(const QString& ingles, const QString& portugues) {
        roteiro.responderDialogo([=](QDialog* d) {
            auto* caixa = qobject_cast<QMessageBox*>(d);
            EXPECT_TRUE(caixa) << "the open-mode question is not a message box";
            if (!caixa) return 0;
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == ingles || b->text() == portugues) {
                    b->click();
                    return caixa->result();
                }
            ADD_FAILURE() << "no button " << ingles.toStdString();
            return 0;
        });
    }
    void escolherRapido() { escolherModo(QStringLiteral("Fast mode"), QStringLiteral("Modo rapido")); }
    void escolherSeguro() { escolherModo(QStringLiteral("Safe mode"), QStringLiteral("Modo seguro")); }
    void escolherConverter() { escolherModo(QStringLiteral("Convert"), QStringLiteral("Converter")); }
    void escolherCancelar() { escolherModo(QStringLiteral("Cancel"), QStringLiteral("Cancelar")); }

    /// A study as the main window makes it, published, of the DICOM kind.
    struct Estudo {
        std::unique_ptr<CVolumeCTR> v = std::make_unique<CVolumeCTR>();
        Estudo() {
            configuracaoGlobal()->volumeAtual = v.get();
            v->setListener(nullptr);
            v->tipoExtensao = 3;
        }
        ~Estudo() {
            if (configuracaoGlobal()->volumeAtual == v.get()) configuracaoGlobal()->volumeAtual = nullptr;
        }
        ozra::teste::VolumeReferencia lido() const { return ozra::teste::deVtk(v->imagemBruta); }
    };

    CInteracaoUsuarioRoteiro roteiro;
    ConversaoDicomEstudo conversao;
    QString raiz;

private:
    CInteracaoUsuario* m_interacaoAntes = nullptr;
    IConversaoDicom* m_conversaoAntes = nullptr;
};

/// `v` flipped along the axes asked for: voxel (x, y, z) of the result is
/// the voxel of `v` mirrored on each of them.
inline ozra::teste::VolumeReferencia espelhado(const ozra::teste::VolumeReferencia& v, bool x, bool y, bool z) {
    ozra::teste::VolumeReferencia r = v;
    const int n[3] = {v.dim[0], v.dim[1], v.dim[2]};
    const qsizetype total = qsizetype(n[0]) * n[1] * n[2];
    if (total == 0) return r;
    const int tam = int(v.voxels.size() / total);
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i) {
                const int si = x ? n[0] - 1 - i : i, sj = y ? n[1] - 1 - j : j, sk = z ? n[2] - 1 - k : k;
                const qsizetype de = ((qsizetype(sk) * n[1] + sj) * n[0] + si) * tam;
                const qsizetype para = ((qsizetype(k) * n[1] + j) * n[0] + i) * tam;
                std::copy(v.voxels.begin() + de, v.voxels.begin() + de + tam, r.voxels.begin() + para);
            }
    return r;
}

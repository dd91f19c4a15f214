#pragma once
// The one settings and context object of the process.
//
// Reached through configuracaoGlobal(); created on first use and never
// destroyed. Holds the base and data folders, the interface language, date
// formats, display sizes and colours, the main INI file's path and group, an
// in-memory cache of free-form settings, the file to open at start, the study
// that is open and the main window's listener, and the translation table.
// Only the UI thread changes it; gravarLog reads pastaBase and nomeProduto
// from any thread.
//
// Files (all in pastaBase): "<nomeProduto>.ini" (main settings, section
// `grupo`), "<nomeProduto>_janelas.ini" (window geometry),
// "<nomeProduto>.log" and "<nomeProduto>_Abrir.txt" (hand-over file).

#include "app/EstiloSeta.h"
#include "app/EstudoPublicado.h"
#include "app/Traducao.h"

#include <QColor>
#include <QMap>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class IEventListener;
class QWidget;

class CConfiguracaoGlobal {
public:
    CConfiguracaoGlobal();
    CConfiguracaoGlobal(const CConfiguracaoGlobal&) = delete;
    CConfiguracaoGlobal& operator=(const CConfiguracaoGlobal&) = delete;

    // --- main INI file --------------------------------------------------
    /// Loads "<nomeProduto>.ini" (carregar with that name). Called once by
    /// the program entry.
    void carregarIni();
    /// Parses the command line, fixes the base and data folders and the
    /// file to open, and reads the INI file `nomeArquivoIni` in pastaBase.
    void carregar(const QString& nomeArquivoIni);
    /// gravarIni(caminhoIni).
    void salvar();
    /// Writes every key of the write list into section `grupo` of `caminho`.
    void gravarIni(const QString& caminho);

    /// A free-form setting of section `grupo`: the value set in this run
    /// when there is one, else the file's value, else empty.
    QString valor(const QString& chave) const;
    /// Sets a free-form setting for this run; with `persistir` it is also
    /// written to the INI file at once.
    void gravarValor(const QString& chave, const QString& valor, bool persistir);
    /// Sets a free-form setting for this run now and returns the write of it
    /// to the INI file, which may run on another thread (it touches nothing
    /// of this object; the file is locked while it is written): a write that
    /// waits for the disk then holds no window.
    std::function<void()> gravacaoValor(const QString& chave, const QString& valor);

    // --- hand-over file ---------------------------------------------------
    QString caminhoArquivoAbrir() const;
    /// First line of the hand-over file; empty when missing or empty.
    QString lerArquivoAbrir() const;
    /// Empty path: deletes the hand-over file. Otherwise the file is replaced
    /// by one whose only line is the path (a stale file is never appended to).
    void gravarArquivoAbrir(const QString& caminho);

    void definirOuvinte(IEventListener* o) { ouvinte = o; }

    // --- paths (log, data folder, per-id folders) --------------------------
    QString caminhoLog() const;
    QString caminhoJanelas() const;
    QString montarCaminho(const QString& parte1, const QString& parte2) const;
    static void criarPasta(const QString& caminho);
    QString pastaDicomCodigo(qint64 id) const;
    QString pastaImagensCodigo(qint64 id) const;
    /// A literal path of the old layout ("c:/quz/...") on this platform.
    QString caminhoLocal(const QString& literal) const;

    // --- window geometry ----------------------------------------------------
    void salvarJanela(const QString& nome, int x, int y, int larg, int alt);
    /// Reads the stored rectangle of window `nome` into `rect` (keys missing
    /// keep the rectangle's values). Returns true when it was stored.
    bool lerJanela(const QString& nome, QRect& rect) const;
    /// Restores a widget's geometry; applied only when the stored top-left
    /// corner lies on a screen. `rect` (may be null) receives the rectangle.
    void restaurarJanela(const QString& nome, QRect* rect, QWidget* janela);

    // --- arrow tool style and stamps ----------------------------------------
    EstiloSeta lerEstiloSeta() const;
    void gravarEstiloSeta(const EstiloSeta& estilo);
    QString caminhoCarimbo() const;

    // --- language -----------------------------------------------------------
    /// The translation table, built on first use.
    TabelaTraducao* listaTraducao();
    QString traduzir(const QString& portugues, const QString& chave, const QString& ingles);
    QString traduzirFrase(const QString& frase);
    /// Applies the language to a form and all its descendants.
    void traduzirTela(QWidget* form);

    // --- members (names and defaults as stored) ------------------------------
    QString pastaDados;
    QString caminhoIni;
    QString nomeProduto;
    QString pastaBase;
    /// The open study (see app/EstudoPublicado.h).
    EstudoPublicado volumeAtual;
    int ep = 3;
    double transpPlano = 0.0015;
    double espLinha = 1;
    /// While on, the 3D view's analysis overlay draws the slice views'
    /// reference lines (Alt+F5 of the slice views).
    bool referenciaCortes = false;
    /// While on, each slice plane is outlined in the other slice views and
    /// the 3D view (off at start).
    bool contornoPlano = false;
    double espCursor3d = 1;
    double espCaptura = 0;
    double hole = 64;
    QString idioma;
    QString caminhoImagens;
    QString caminhoDicom;
    QString caminhoDicom2;
    QString caminhoDicom3;
    QString caminhoDicom4;
    QString pastaDicom;
    QString adminUser;
    QString adminPass;
    QString filmePadrao;
    QString arquivoAbrir;
    QColor corCoronal2;
    QColor corSagital2;
    QColor corAxial2;
    QColor corRegua;
    QColor corNumeroRegua;
    QColor corCurva;
    double fontMedida = 8;
    int addLarguraSalvar = 16;
    int addAlturaSalvar = 39;
    int obliquoNoArquivo = 0;
    int casasMedida = 1;
    int frameVideo = 0;
    bool modoAnonimo = false;
    bool planoAuxiliar = false;
    bool Avancado = false;
    bool nitidezPermitida = true;
    bool salvarSR_DV = true;
    IEventListener* ouvinte = nullptr;
    bool giroVolume = false;
    QString formatoData;
    QString formatoDataHora;
    TabelaTraducao* tabelaTraducao = nullptr;
    QString grupo;
    QMap<QString, QString> cacheValores;

    /// The executable's folder, as the portable check sees it.
    QString pastaExecutavel() const;
    /// Stands in another folder for the executable's (tests of the
    /// portable installation); empty restores the real one.
    void definirPastaExecutavel(const QString& pasta) { m_pastaExecutavel = pasta; }

private:
    QString m_pastaExecutavel;
    std::unique_ptr<TabelaTraducao> m_tabela;
};

/// The settings object, created on the first call.
CConfiguracaoGlobal* configuracaoGlobal();

/// pastaDados followed directly by `nome`.
QString caminhoDados(const QString& nome);
std::string caminhoDadosStd(const std::string& nome);
/// With the flag: pastaDados + pasta + nome; without it: nome unchanged.
QString caminhoDadosSe(const QString& pasta, const QString& nome, bool usarPasta);

/// Centres a widget on the main window's stored rectangle when there is not
/// exactly one screen.
void centralizarNaJanelaPrincipal(QWidget* janela);

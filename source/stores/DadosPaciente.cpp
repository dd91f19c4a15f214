#include "stores/DadosPaciente.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/ArquivoCaso.h"
#include "stores/AssinaturaArquivo.h"
#include "stores/CBuildPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/IConsultaEstudo.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QVector>
#include <QXmlStreamReader>

#include <utility>

namespace {

/// A name of the record: a caret form (copied from DICOM) as a person's.
QString nomeDoRegistro(const QString& nome) {
    const QString n = nome.trimmed();
    return n.contains(QLatin1Char('^')) ? nomePessoaDicom(n) : n;
}

QString chaveDicionario(const QString& nome) {
    return nome.trimmed().toLower();
}

void guardarCampoDicionario(DadosPaciente& d, const QString& chave, const QString& valor) {
    const QString v = valor.trimmed();
    if (chave == QLatin1String("nome"))
        d.nome = nomeDoRegistro(v);
    else if (chave == QLatin1String("indicacao"))
        d.indicacao = v;
    else if (chave == QLatin1String("datanasc"))
        d.nascimento = lerDataPaciente(v);
    else if (chave == QLatin1String("dataatendimento"))
        d.exame = lerDataPaciente(v);
}

bool mesmaPasta(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// --- the folders' patients -----------------------------------------------------------------

/// The files of a case folder that say who its patient is.
constexpr const char* kArquivosPaciente[] = {"paci.xml", "paciente.cef", "dicom.xml"};
constexpr int kNumArquivos = 3;

struct PacientePasta {
    QString pasta;
    AssinaturaArquivo assinaturaPasta;
    QString arquivos[kNumArquivos];
    AssinaturaArquivo assinaturas[kNumArquivos];
    std::optional<DadosPaciente> dados;
};

/// Most recently used first; a report names one folder, the gallery a few.
QList<PacientePasta>& pacientesPastas() {
    static QList<PacientePasta> lista;
    return lista;
}
constexpr int kPastasGuardadas = 8;

/// Whether the entry still tells the folder: the folder (files added,
/// removed or renamed change its time) and each file it found as they were.
bool aindaValida(const PacientePasta& p) {
    AssinaturaArquivo a;
    if (!assinaturaEntrada(p.pasta, true, &a) || a != p.assinaturaPasta) return false;
    for (int i = 0; i < kNumArquivos; ++i) {
        AssinaturaArquivo agora;
        if (p.arquivos[i].isEmpty()) continue;
        if (!assinaturaArquivo(p.arquivos[i], &agora) || agora != p.assinaturas[i]) return false;
    }
    return true;
}

/// The DICOM summary of the case folder's study: its own "dicom.xml", else
/// the series of the study folder ("<x>_imagens" is the case folder of the
/// series "<x>"), else the folder's own DICOM files.
ResumoDicom resumoDaPasta(const QString& pasta, const QString& dicomXml) {
    ResumoDicom r;
    if (!dicomXml.isEmpty()) {
        lerResumoDicomXml(r, dicomXml);
        if (!r.isEmpty()) return r;
    }
    const QString limpa = QDir::cleanPath(pasta);
    const QString sufixo = QStringLiteral("_imagens");
    if (limpa.endsWith(sufixo, Qt::CaseInsensitive)) {
        const QString serie = limpa.left(limpa.size() - sufixo.size());
        if (QFileInfo(serie).isDir()) carregarResumoDicom(r, serie);
        if (!r.isEmpty()) return r;
    }
    // Only a folder of DICOM files is read as one: any other plain file
    // would go to the DICOM guard in vain.
    if (!QDir(limpa).entryList({QStringLiteral("*.dcm")}, QDir::Files).isEmpty()) carregarResumoDicom(r, limpa);
    return r;
}

PacientePasta lerPacientePasta(const QString& pasta) {
    PacientePasta p;
    p.pasta = QDir::cleanPath(pasta);
    if (!assinaturaEntrada(p.pasta, true, &p.assinaturaPasta)) return p;
    bool algum = false;
    for (int i = 0; i < kNumArquivos; ++i) {
        const QString achado =
            ozra::plataforma::encontrarSemCaixa(p.pasta + QLatin1Char('/') + QLatin1String(kArquivosPaciente[i]));
        if (achado.isEmpty() || !assinaturaArquivo(achado, &p.assinaturas[i])) continue;
        p.arquivos[i] = achado;
        algum = true;
    }
    DadosPaciente d;
    if (!p.arquivos[0].isEmpty()) d = dadosDicionarioPaciente(p.arquivos[0]);
    if (!p.arquivos[1].isEmpty()) {
        RegistroCaso caso;
        carregarCaso(p.arquivos[1], &caso);
        d.completar(dadosRegistroCaso(caso));
    }
    const ResumoDicom resumo = resumoDaPasta(p.pasta, p.arquivos[2]);
    d.completar(dadosResumoDicom(resumo));
    if (algum || !resumo.isEmpty()) p.dados = d;
    return p;
}

// --- phrases ----------------------------------------------------------------------------

bool ehBranco(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0);
}

bool ehFimDeLinha(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

/// The block elements of HTML whose tags end a phrase; any other tag is
/// inline and lets the phrase run through it.
bool ehTagDeBloco(const QString& tag) {
    static const QStringList blocos{
        QStringLiteral("p"),    QStringLiteral("div"),     QStringLiteral("br"),     QStringLiteral("li"),
        QStringLiteral("ul"),   QStringLiteral("ol"),      QStringLiteral("td"),     QStringLiteral("th"),
        QStringLiteral("tr"),   QStringLiteral("table"),   QStringLiteral("tbody"),  QStringLiteral("thead"),
        QStringLiteral("h1"),   QStringLiteral("h2"),      QStringLiteral("h3"),     QStringLiteral("h4"),
        QStringLiteral("h5"),   QStringLiteral("h6"),      QStringLiteral("hr"),     QStringLiteral("body"),
        QStringLiteral("html"), QStringLiteral("head"),    QStringLiteral("title"),  QStringLiteral("blockquote"),
        QStringLiteral("pre"),  QStringLiteral("section"), QStringLiteral("header"), QStringLiteral("footer")};
    return blocos.contains(tag);
}

/// The text as a list of its characters, each marked as text, as part of
/// an inline tag (skipped by the phrase search) or of a block tag (an end).
struct TextoMarcado {
    enum Tipo : char { Texto, TagInline, TagBloco };
    QVector<Tipo> tipos;

    TextoMarcado(const QString& t, bool html) : tipos(t.size(), Texto) {
        if (!html) return;
        for (int i = 0; i < t.size(); ++i) {
            if (t.at(i) != QLatin1Char('<')) continue;
            const int fim = t.indexOf(QLatin1Char('>'), i);
            if (fim < 0) break;
            int a = i + 1;
            if (a < fim && t.at(a) == QLatin1Char('/')) ++a;
            int b = a;
            while (b < fim && t.at(b).isLetterOrNumber()) ++b;
            const Tipo tipo = ehTagDeBloco(t.mid(a, b - a).toLower()) ? TagBloco : TagInline;
            for (int k = i; k <= fim; ++k) tipos[k] = tipo;
            i = fim;
        }
    }
};

/// What stands at one end of a phrase: its line's end (or start), a field
/// separator (a tab, "|", ";" outside HTML, two blanks), a sentence mark
/// that ends the phrase before, or the text of the next sentence.
enum class Borda { Linha, Separador, Marca, Texto };

/// The part of `t` to take away with the marker at [inicio, fim).
std::pair<int, int> limitesFrase(const QString& t, const TextoMarcado& m, int inicio, int fim, bool html) {
    const int n = t.size();
    const auto emLinha = [&](int k) { return m.tipos[k] == TextoMarcado::TagInline; };
    const auto texto = [&](int k) { return m.tipos[k] == TextoMarcado::Texto; };
    const auto fimLinha = [&](int k) {
        return m.tipos[k] == TextoMarcado::TagBloco || (texto(k) && ehFimDeLinha(t.at(k)));
    };
    const auto separa = [&](int k) {
        if (!texto(k)) return false;
        const QChar c = t.at(k);
        return c == QLatin1Char('\t') || c == QLatin1Char('|') || (!html && c == QLatin1Char(';'));
    };
    const auto branco = [&](int k) { return texto(k) && ehBranco(t.at(k)); };
    const auto marca = [&](int k) {
        if (!texto(k)) return false;
        const QChar c = t.at(k);
        return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
    };
    // The characters before and after k, inline tags skipped.
    const auto anterior = [&](int k) {
        for (--k; k >= 0 && emLinha(k); --k) {
        }
        return k;
    };
    const auto seguinte = [&](int k) {
        for (++k; k < n && emLinha(k); ++k) {
        }
        return k;
    };
    const auto saltarBrancos = [&](int k) {
        while (k < n && (branco(k) || emLinha(k))) ++k;
        return k;
    };

    // Back to what ends the phrase before: `limite` is that character (-1
    // for the text's start).
    Borda antes = Borda::Linha;
    int limite = anterior(inicio);
    for (; limite >= 0; limite = anterior(limite)) {
        if (fimLinha(limite)) break;
        if (separa(limite)) {
            antes = Borda::Separador;
            break;
        }
        if (branco(limite)) {
            const int p = anterior(limite);
            if (p >= 0 && branco(p)) {
                antes = Borda::Separador;
                break;
            }
            if (p >= 0 && marca(p)) {
                antes = Borda::Marca;
                break;
            }
        }
    }
    if (limite < 0) antes = Borda::Linha;
    const int inicioFrase = saltarBrancos(limite + 1);

    // On to the phrase's own end: `fimFrase` just after its last character.
    Borda depois = Borda::Linha;
    int fimFrase = n;
    for (int k = fim; k < n; k = seguinte(k)) {
        if (emLinha(k)) continue;
        if (fimLinha(k) || separa(k)) {
            depois = fimLinha(k) ? Borda::Linha : Borda::Separador;
            fimFrase = k;
            break;
        }
        if (branco(k)) {
            const int q = seguinte(k);
            if (q < n && branco(q)) {
                depois = Borda::Separador;
                fimFrase = k;
                break;
            }
        }
        if (marca(k)) {
            const int q = seguinte(k);
            if (q >= n || fimLinha(q) || separa(q) || branco(q)) {
                fimFrase = k + 1;
                const int r = saltarBrancos(fimFrase);
                depois = r >= n || fimLinha(r) ? Borda::Linha : separa(r) ? Borda::Separador : Borda::Texto;
                break;
            }
        }
    }

    int a = inicioFrase, b = fimFrase;
    if (depois == Borda::Separador) {
        // The phrase and the separator after it: the next field moves up.
        b = saltarBrancos(b);
        if (b < n && separa(b)) b = saltarBrancos(b + 1);
    } else if (depois == Borda::Texto) {
        b = saltarBrancos(b);
    } else if (antes == Borda::Linha) {
        // The whole line: one of its line breaks goes too.
        a = limite + 1;
        if (!html && b < n && ehFimDeLinha(t.at(b))) {
            b += (t.at(b) == QLatin1Char('\r') && b + 1 < n && t.at(b + 1) == QLatin1Char('\n')) ? 2 : 1;
        } else if (!html && b >= n && limite >= 0 && ehFimDeLinha(t.at(limite))) {
            a = limite;
            if (a > 0 && t.at(a) == QLatin1Char('\n') && t.at(a - 1) == QLatin1Char('\r')) --a;
        }
    } else {
        // The last phrase of its line: the blanks and the separator before
        // it go, a sentence mark before it stays with its sentence.
        a = limite;
        if (antes == Borda::Separador)
            while (a > 0 && (branco(a - 1) || emLinha(a - 1))) --a;
    }
    return {a, b};
}

}  // namespace

// --- DadosPaciente ------------------------------------------------------------------------

QString DadosPaciente::idade() const {
    if (!nascimento.isValid()) return {};
    const QDate em = exame.isValid() ? exame : QDate::currentDate();
    if (em < nascimento) return {};
    int anos = em.year() - nascimento.year();
    if (em.month() < nascimento.month() || (em.month() == nascimento.month() && em.day() < nascimento.day())) --anos;
    return QString::number(anos);
}

QString DadosPaciente::textoExame() const {
    return exame.isValid() ? exame.toString(configuracaoGlobal()->formatoData) : QString();
}

void DadosPaciente::completar(const DadosPaciente& outro) {
    if (nome.isEmpty()) nome = outro.nome;
    if (indicacao.isEmpty()) indicacao = outro.indicacao;
    if (!nascimento.isValid()) nascimento = outro.nascimento;
    if (!exame.isValid()) exame = outro.exame;
}

QDate lerDataPaciente(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() >= 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/'))
        return QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    for (const char* formato : {"yyyyMMdd", "yyyy-MM-dd", "yyyy.MM.dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid()) return d;
    }
    return {};
}

DadosPaciente dadosRegistroCaso(const RegistroCaso& caso) {
    DadosPaciente d;
    d.nome = nomeDoRegistro(RegistroCaso::texto(caso.paciente));
    d.indicacao = RegistroCaso::texto(caso.indicacao).trimmed();
    d.nascimento = lerDataPaciente(RegistroCaso::texto(caso.dataNasc));
    d.exame = lerDataPaciente(RegistroCaso::texto(caso.dataAtend));
    return d;
}

DadosPaciente dadosResumoDicom(const ResumoDicom& resumo) {
    DadosPaciente d;
    d.nome = nomePessoaDicom(lerTagDicom(resumo, QStringLiteral("0010,0010")));
    d.indicacao = nomePessoaDicom(lerTagDicom(resumo, QStringLiteral("0008,0090")));
    d.nascimento = lerDataPaciente(lerTagDicom(resumo, QStringLiteral("0010,0030")));
    d.exame = lerDataPaciente(lerTagDicom(resumo, QStringLiteral("0008,0020")));
    return d;
}

DadosPaciente dadosDicionarioPaciente(const QString& arquivo) {
    DadosPaciente d;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return d;
    QXmlStreamReader xml(&f);
    // The key/value form names the key in "chave" and gives it in "valor";
    // the other form names it by the element.
    QString chave;
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString elemento = chaveDicionario(xml.name().toString());
        if (elemento == QLatin1String("registro") || elemento == QLatin1String("dicionario") ||
            elemento == QLatin1String("arrayofdicionario"))
            continue;
        const QString texto = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (xml.hasError()) break;
        if (elemento == QLatin1String("chave"))
            chave = chaveDicionario(texto);
        else if (elemento == QLatin1String("valor"))
            guardarCampoDicionario(d, chave, texto);
        else
            guardarCampoDicionario(d, elemento, texto);
    }
    return d;
}

std::optional<DadosPaciente> dadosPacienteEstudo(IConsultaEstudo* estudo) {
    if (!estudo) return std::nullopt;
    DadosPaciente d;
    if (const RegistroCaso* caso = estudo->casoConsulta()) d = dadosRegistroCaso(*caso);
    // The data store keeps the study's summary: asked once per study.
    if (CBuildPST* dados = estudo->dadosConsulta())
        if (const ResumoDicom* resumo = dados->resumoDicom()) d.completar(dadosResumoDicom(*resumo));
    return d;
}

std::optional<DadosPaciente> dadosPacientePasta(const QString& pasta) {
    if (pasta.trimmed().isEmpty()) return std::nullopt;
    const QString chave = QDir::cleanPath(pasta);
    QList<PacientePasta>& lista = pacientesPastas();
    for (int i = 0; i < lista.size(); ++i) {
        if (lista[i].pasta != chave) continue;
        if (aindaValida(lista[i])) {
            if (i > 0) lista.move(i, 0);
            return lista.first().dados;
        }
        lista.removeAt(i);
        break;
    }
    lista.prepend(lerPacientePasta(chave));
    while (lista.size() > kPastasGuardadas) lista.removeLast();
    return lista.first().dados;
}

std::optional<DadosPaciente> pacienteDoCaso(const QString& pasta) {
    IConsultaEstudo* estudo = estudoConsultado();
    if (estudo && (pasta.trimmed().isEmpty() || mesmaPasta(pasta, estudo->pastaCasoConsulta()) ||
                   mesmaPasta(pasta, estudo->pastaEstudoConsulta())))
        return dadosPacienteEstudo(estudo);
    if (std::optional<DadosPaciente> d = dadosPacientePasta(pasta)) return d;
    return dadosPacienteEstudo(estudo);
}

QString removerFrasesComMarcadores(const QString& texto, const QStringList& marcadores, bool html,
                                   Qt::CaseSensitivity caixa) {
    if (texto.isEmpty() || marcadores.isEmpty()) return texto;
    const TextoMarcado m(texto, html);
    QVector<bool> remover(texto.size(), false);
    bool algum = false;
    for (const QString& marcador : marcadores) {
        if (marcador.isEmpty()) continue;
        for (int i = texto.indexOf(marcador, 0, caixa); i >= 0; i = texto.indexOf(marcador, i + 1, caixa)) {
            // A marker inside a tag is no text of the page.
            if (m.tipos[i] != TextoMarcado::Texto) continue;
            const auto [a, b] = limitesFrase(texto, m, i, i + marcador.size(), html);
            for (int k = a; k < b; ++k) remover[k] = true;
            algum = true;
        }
    }
    if (!algum) return texto;
    QString r;
    r.reserve(texto.size());
    for (int k = 0; k < texto.size(); ++k)
        if (!remover[k] || m.tipos[k] != TextoMarcado::Texto) r += texto.at(k);
    return r;
}

QString preencherCamposPaciente(const QString& texto, const DadosPaciente& dados) {
    if (!texto.contains(QLatin1Char('='))) return texto;
    const std::pair<QLatin1String, QString> campos[] = {{QLatin1String("=Nome"), dados.nome},
                                                        {QLatin1String("=Indicacao"), dados.indicacao},
                                                        {QLatin1String("=DataAtendimento"), dados.textoExame()},
                                                        {QLatin1String("=Idade"), dados.idade()}};
    QStringList semValor;
    for (const auto& [marcador, valor] : campos)
        if (valor.trimmed().isEmpty()) semValor << marcador;
    QString t = removerFrasesComMarcadores(texto, semValor, false);
    for (const auto& [marcador, valor] : campos)
        if (!valor.trimmed().isEmpty()) t.replace(marcador, valor, Qt::CaseInsensitive);
    return t;
}

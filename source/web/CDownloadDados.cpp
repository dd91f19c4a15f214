#include "web/CDownloadDados.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/IdentificacaoInstalacao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "web/EnderecoWeb.h"
#include "web/ProgressoDados.h"
#include "web/VerificacaoDados.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

bool modoExemplosCursos(const QString& app) {
    return app == QLatin1String("cursos") || app == QLatin1String("exemplos");
}

}  // namespace

ServicosDados ServicosDados::atuais() {
    ServicosDados s;
    s.pastaDados = caminhoDados(QString());
    s.servicoDados = enderecoServicoDados();
    s.servicoDownload = enderecoServicoDownload();
    s.maquina = identificadorInstalacao();
    s.segundoDownload = SegundoDownload::atual();
    return s;
}

CDownloadDados::CDownloadDados() : CDownloadDados(ServicosDados::atuais()) {}

CDownloadDados::CDownloadDados(ServicosDados servicos, const std::atomic<bool>* cancelar)
    : m_servicos(std::move(servicos)), m_cancelar(cancelar) {}

bool CDownloadDados::atualizarManifesto(unsigned pasta, const QString& app, const QString& subpasta, bool forcar) {
    const QString caminho = m_servicos.pastaDados + QStringLiteral("atualizar-%1-%2.xml").arg(app).arg(pasta);
    m_base = m_servicos.servicoDados;
    // An address that is not set or not http(s) stays empty: nothing is
    // sent, and the download fails.
    QUrl url = enderecoPaginaServico(m_base, QStringLiteral("cli/p/getdados.aspx"));
    if (url.isValid()) {
        const QString consulta = QStringLiteral("app=%1&pasta=%2&d=%3&maq=%4&subpasta=%5&so=%6")
                                     .arg(codificarParametro(app), QString::number(pasta),
                                          QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyHHmm")),
                                          codificarParametro(m_servicos.maquina), codificarParametro(subpasta),
                                          codificarParametro(m_servicos.so));
        url = comConsulta(url, consulta);
    }
    const qint64 idade = modoExemplosCursos(app) ? 0 : 86400;
    const std::atomic<bool>* cancelar = m_cancelar;
    const auto baixador = [cancelar](const QString& endereco, const QString& alvo) {
        return int(requisicaoWeb(endereco, alvo, 0, nullptr, kLimiteManifesto, cancelar));
    };
    const auto [usavel, novo] =
        baixarManifesto(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), caminho, forcar, idade, baixador);
    (void)usavel;
    carregarManifesto(caminho);
    if (novo && m_carregado) return true;
    gravarLog(QStringLiteral("Falha ao atualizar manifesto de dados; cache preservado: ") + caminho);
    return false;
}

bool CDownloadDados::atualizarManifestoApp(unsigned pasta, const QString& app) {
    return atualizarManifesto(pasta, app, QString(), false);
}

bool CDownloadDados::carregarManifesto(const QString& caminho) {
    m_carregado = false;
    m_entradas.clear();
    if (!validarManifesto(caminho)) return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader r(f.read(kLimiteManifesto + 1));
    if (r.readNextStartElement()) {
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("file"))
                m_entradas.append(lerEntrada(r));
            else
                r.skipCurrentElement();
        }
    }
    if (r.hasError()) {
        m_entradas.clear();
        return false;
    }
    m_carregado = true;
    return true;
}

EntradaManifesto CDownloadDados::lerEntrada(QXmlStreamReader& r) {
    EntradaManifesto e;
    if (!r.isStartElement() || r.name() != QLatin1String("file")) return e;
    while (r.readNextStartElement()) {
        const QStringRef nome = r.name();
        if (nome == QLatin1String("Id")) {
            e.Id = r.readElementText().trimmed().toInt();
        } else if (nome == QLatin1String("name")) {
            e.name = r.readElementText();
        } else if (nome == QLatin1String("versao")) {
            e.versao = r.readElementText();
        } else if (nome == QLatin1String("date")) {
            e.date = r.readElementText();
        } else if (nome == QLatin1String("size")) {
            e.size = r.readElementText().trimmed().toLongLong();
        } else if (nome == QLatin1String("mensagem")) {
            e.mensagem = r.readElementText();
        } else {
            r.skipCurrentElement();
        }
    }
    return e;
}

QString CDownloadDados::caminhoLocal(const QString& pasta, const QString& nome) {
    const QString relativo = caminhoRelativoSeguro(nome);
    if (relativo.isEmpty()) return QString();
    const QString local = ozra::plataforma::resolverSemCaixa(pasta, relativo);
    // A link inside the package folder may point anywhere.
    if (!ozra::plataforma::caminhoDentroDe(pasta, local) || QDir::cleanPath(local) == QDir::cleanPath(pasta))
        return QString();
    return local;
}

bool CDownloadDados::arquivoFaltando(const QString& pasta, const EntradaManifesto& e) {
    const QString local = caminhoLocal(pasta, e.name);
    const QFileInfo info(local);
    return local.isEmpty() || !info.isFile() || (info.size() == 0 && e.size > 0);
}

bool CDownloadDados::baixarArquivosManifesto(const QString& app, const QString& pasta, const QString& subpasta,
                                             QObject* pai, const ValidadorEntrada& validadorExtra) {
    if (!m_carregado) return false;
    const bool exemplosCursos = modoExemplosCursos(app);
    QList<int> necessarias;
    for (int i = 0; i < m_entradas.size(); ++i) {
        const EntradaManifesto& e = m_entradas.at(i);
        if (arquivoFaltando(pasta, e)) {
            necessarias << i;
            continue;
        }
        if (!exemplosCursos) continue;
        const QFileInfo info(caminhoLocal(pasta, e.name));
        const QDateTime data = QDateTime::fromString(e.date, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (info.size() != e.size || (data.isValid() && info.lastModified() < data)) necessarias << i;
    }
    if (necessarias.isEmpty()) return true;

    const std::unique_ptr<IProgressoDados> progresso = abrirProgressoDados(
        textoIdioma(QStringLiteral("Baixando arquivos de dados..."), QStringLiteral("Downloading data files...")),
        necessarias.size(), pai);
    bool tudo = true;
    for (int k = 0; k < necessarias.size(); ++k) {
        if (progresso) {
            progresso->definirValor(k);
            QCoreApplication::processEvents();
        }
        if (cancelado()) return false;
        const EntradaManifesto& e = m_entradas.at(necessarias.at(k));
        const QString remoto = app == QLatin1String("cursos") ? subpasta + QLatin1Char('/') + e.name : e.name;
        const QString local = caminhoLocal(pasta, e.name);
        if (!baixarEntrada(app, remoto, local, e, validadorExtra)) {
            tudo = false;
            gravarLog(QStringLiteral("Falha ao baixar ou validar arquivo de dados: ") +
                      (local.isEmpty() ? QDir(pasta).filePath(e.name) : local));
        }
    }
    if (progresso) progresso->definirValor(necessarias.size());
    return tudo && !cancelado();
}

bool CDownloadDados::baixarEntrada(const QString& app, const QString& remoto, const QString& local,
                                   const EntradaManifesto& e, const ValidadorEntrada& extra) const {
    // An unsafe name, or one whose path leaves the package folder, writes
    // nothing; nor does an entry without a size.
    if (local.isEmpty() || e.size < 0) return false;
    QUrl url = enderecoPaginaServico(m_servicos.servicoDownload, QStringLiteral("install/getfile.aspx"));
    if (!url.isValid()) return false;
    url = comConsulta(url, QStringLiteral("app=%1&f=%2").arg(codificarParametro(app), codificarParametro(remoto)));
    const QUrl endereco(m_servicos.segundoDownload.aplicar(url.toString(QUrl::FullyEncoded)));
    const qint64 tamanho = e.size;
    const std::atomic<bool>* cancelar = m_cancelar;
    const auto baixador = [tamanho, cancelar](const QString& u, const QString& carga) {
        return baixarArquivoDireto(QUrl(u), carga, tamanho, cancelar);
    };
    const auto validador = [&e, &extra](const QString& carga) {
        const QFileInfo info(carga);
        return info.isFile() && info.size() == e.size && (!extra || extra(carga, e));
    };
    for (int tentativa = 0; tentativa < 2 && !cancelado(); ++tentativa) {
        if (baixarValidarSubstituir(endereco.toString(QUrl::FullyEncoded), local, baixador, validador)) {
            aplicarDataModif(local, e.date);
            return true;
        }
    }
    return false;
}

bool CDownloadDados::baixarArquivos(const QString& app, const QString& pasta) {
    return baixarArquivosManifesto(app, pasta, QString(), nullptr);
}

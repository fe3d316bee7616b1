#include "impressao/DadosDaLoja.h"

#include <QSettings>
#include <algorithm>

namespace impressao {
namespace {

const QString kGrupo = QStringLiteral("Loja");

const QString kOrganizacao = QStringLiteral("Zelmora");
const QString kPrograma = QStringLiteral("Zelmora Financeiro");

// A value edited by hand beyond its range is taken at its limit: the program never charges
// more than the law allows.
int limitado(const QSettings& s, const QString& chave, int maximo) {
  return std::clamp(s.value(chave, 0).toInt(), 0, maximo);
}

}  // namespace

DadosDaLoja lerDadosDaLoja() {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, kPrograma);
  s.beginGroup(kGrupo);
  DadosDaLoja d;
  d.nome = s.value(QStringLiteral("nome")).toString();
  d.documento = s.value(QStringLiteral("documento")).toString();
  d.endereco = s.value(QStringLiteral("endereco")).toString();
  d.cidade = s.value(QStringLiteral("cidade")).toString();
  d.estado = s.value(QStringLiteral("estado")).toString();
  d.telefone = s.value(QStringLiteral("telefone")).toString();
  d.chavePix = s.value(QStringLiteral("chavePix")).toString();
  return d;
}

void gravarDadosDaLoja(const DadosDaLoja& d) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, kPrograma);
  s.beginGroup(kGrupo);
  s.setValue(QStringLiteral("nome"), d.nome);
  s.setValue(QStringLiteral("documento"), d.documento);
  s.setValue(QStringLiteral("endereco"), d.endereco);
  s.setValue(QStringLiteral("cidade"), d.cidade);
  s.setValue(QStringLiteral("estado"), d.estado);
  s.setValue(QStringLiteral("telefone"), d.telefone);
  s.setValue(QStringLiteral("chavePix"), d.chavePix);
  s.endGroup();
  s.sync();
}

dados::RegraDeEncargos lerEncargos() {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, kPrograma);
  s.beginGroup(kGrupo);
  return {limitado(s, QStringLiteral("multaPorAtraso"), dados::kMultaMaxima),
          limitado(s, QStringLiteral("jurosDeMora"), dados::kJurosMaximo),
          limitado(s, QStringLiteral("carencia"), dados::kCarenciaMaxima)};
}

void gravarEncargos(const dados::RegraDeEncargos& e) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, kPrograma);
  s.beginGroup(kGrupo);
  // Hundredths of a point (2,00% is 200): no decimal separator that depends on the locale.
  s.setValue(QStringLiteral("multaPorAtraso"), e.multa);
  s.setValue(QStringLiteral("jurosDeMora"), e.juros);
  s.setValue(QStringLiteral("carencia"), e.carencia);
  s.endGroup();
  s.sync();
}

QString cidadeEEstado(const DadosDaLoja& d) {
  const QString cidade = d.cidade.trimmed(), estado = d.estado.trimmed();
  if (!cidade.isEmpty() && !estado.isEmpty()) return cidade + QStringLiteral(" - ") + estado;
  return cidade.isEmpty() ? estado : cidade;
}

}  // namespace impressao

/*
 * Loads and saves the shop's data in the user's Qt settings, and joins its city and state for
 * display. Reading, writing and configuracoesDaLoja open the same store and group, so they see one
 * another's values.
 */
#include "impressao/DadosDaLoja.h"

namespace impressao {
namespace {

const QString kGrupo = QStringLiteral("Loja");

// These two names select the settings file; with either changed, data already saved would no
// longer be found.
const QString kOrganizacao = QStringLiteral("Zelmora");
const QString kPrograma = QStringLiteral("Zelmora Financeiro");

}  // namespace

// A key never saved reads as an empty string. The key names must match those in gravarDadosDaLoja,
// or a field is lost without an error.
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

std::unique_ptr<QSettings> configuracoesDaLoja() {
  auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao,
                                       kPrograma);
  // The group is left open, so the caller's keys fall under it without a prefix.
  s->beginGroup(kGrupo);
  return s;
}

QString cidadeEEstado(const DadosDaLoja& d) {
  const QString cidade = d.cidade.trimmed(), estado = d.estado.trimmed();
  if (!cidade.isEmpty() && !estado.isEmpty()) return cidade + QStringLiteral(" - ") + estado;
  // With one part blank the other stands alone, without the dash; with both blank the result is
  // empty.
  return cidade.isEmpty() ? estado : cidade;
}

}  // namespace impressao

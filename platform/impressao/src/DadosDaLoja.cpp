#include "impressao/DadosDaLoja.h"

#include <QSettings>
#include <vector>

namespace impressao {
namespace {

const QString kGrupo = QStringLiteral("Loja");

const QString kOrganizacao = QStringLiteral("Zelmora");
const QString kPrograma = QStringLiteral("Zelmora Financeiro");

std::vector<int> digitos(const QString& texto, bool& soSeparadores) {
  std::vector<int> d;
  soSeparadores = true;
  for (QChar c : texto) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      d.push_back(c.unicode() - '0');
    else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') &&
             c != QLatin1Char(' '))
      soSeparadores = false;
  }
  return d;
}

// Modulo 11 check digit over the first `n` digits with the given weights.
int digitoVerificador(const std::vector<int>& d, std::size_t n, const std::vector<int>& pesos) {
  int soma = 0;
  for (std::size_t i = 0; i < n; ++i) soma += d[i] * pesos[i];
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

bool cpfValido(const std::vector<int>& d) {
  std::vector<int> pesos1, pesos2;
  for (int p = 10; p >= 2; --p) pesos1.push_back(p);
  for (int p = 11; p >= 2; --p) pesos2.push_back(p);
  return digitoVerificador(d, 9, pesos1) == d[9] && digitoVerificador(d, 10, pesos2) == d[10];
}

bool cnpjValido(const std::vector<int>& d) {
  const std::vector<int> pesos1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  const std::vector<int> pesos2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return digitoVerificador(d, 12, pesos1) == d[12] && digitoVerificador(d, 13, pesos2) == d[13];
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
  s.endGroup();
  s.sync();
}

QString tipoDoDocumento(const QString& documento) {
  bool soSeparadores = true;
  const std::vector<int> d = digitos(documento, soSeparadores);
  if (!soSeparadores) return {};
  if (d.size() == 11) return QStringLiteral("CPF");
  if (d.size() == 14) return QStringLiteral("CNPJ");
  return {};
}

bool documentoValido(const QString& documento) {
  if (documento.trimmed().isEmpty()) return true;
  bool soSeparadores = true;
  const std::vector<int> d = digitos(documento, soSeparadores);
  if (!soSeparadores || (d.size() != 11 && d.size() != 14)) return false;
  bool todosIguais = true;
  for (int x : d) todosIguais = todosIguais && x == d.front();
  if (todosIguais) return false;
  return d.size() == 11 ? cpfValido(d) : cnpjValido(d);
}

QString cidadeEEstado(const DadosDaLoja& d) {
  const QString cidade = d.cidade.trimmed(), estado = d.estado.trimmed();
  if (!cidade.isEmpty() && !estado.isEmpty()) return cidade + QStringLiteral(" - ") + estado;
  return cidade.isEmpty() ? estado : cidade;
}

}  // namespace impressao

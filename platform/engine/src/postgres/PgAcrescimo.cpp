#include "Acrescimo.h"
#include "PgDatabase.h"
#include "PgValores.h"

namespace engine::detalhe {
namespace {

// About a megabyte of lines goes to the server at a time.
constexpr std::size_t kBloco = std::size_t{1} << 20;

// A value in COPY's text format: \N for null, a backslash before a backslash, a tab, a line
// break or a carriage return.
void acrescentarCampo(std::string& linha, const Value& valor) {
  const std::optional<std::string> texto = textoDoParametro(valor);
  if (!texto) {
    linha += "\\N";
    return;
  }
  for (const char c : *texto) {
    switch (c) {
      case '\\':
        linha += "\\\\";
        break;
      case '\t':
        linha += "\\t";
        break;
      case '\n':
        linha += "\\n";
        break;
      case '\r':
        linha += "\\r";
        break;
      default:
        linha += c;
    }
  }
}

}  // namespace

std::int64_t PgDatabase::appendRows(std::string_view table, const std::vector<std::string>& fields,
                                    const NextRow& nextRow) {
  const std::string copy =
      "COPY " + destinoDoAcrescimo(*tabela(std::string(table)), fields) + " FROM STDIN";
  Row linha;
  return conexao_->copiar(copy, [&](std::string& bloco) {
    while (bloco.size() < kBloco) {
      if (!nextRow(linha)) return false;
      conferirLargura(linha, fields.size());
      for (std::size_t i = 0; i < linha.size(); ++i) {
        if (i) bloco += '\t';
        acrescentarCampo(bloco, linha[i]);
      }
      bloco += '\n';
    }
    return true;
  });
}

}  // namespace engine::detalhe

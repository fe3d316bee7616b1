/*
 * Splits a record source into a table name and, for the SELECT form, the raw text of its
 * condition. lerFonte drives a small cursor, Leitor, over the trimmed text, and a second one over
 * what follows the table name. The condition is kept as written after a check of its quotes and
 * brackets; whether the table or its fields exist is not examined here. Every refusal goes through
 * recusar, which throws with the whole source in the message.
 */
#include "Fonte.h"

#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

[[noreturn]] void recusar(std::string_view fonte, std::string_view porque) {
  throw EngineError("A origem de registros \"" + std::string(fonte) +
                        "\" não é uma tabela nem uma consulta que o programa use (" +
                        std::string(porque) + ")",
                    EngineError::kUnsupportedSource);
}

bool branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool letraDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// A cursor over text it does not own. Blanks may be skipped even when a read fails, but the word
// or name itself is consumed only on success.
class Leitor {
 public:
  explicit Leitor(std::string_view texto) : t_(texto) {}

  void pularBrancos() {
    while (i_ < t_.size() && branco(t_[i_])) ++i_;
  }
  bool fim() const { return i_ >= t_.size(); }
  std::string_view resto() const { return t_.substr(i_); }

  // A keyword, in any case, followed by something that cannot continue a name.
  bool palavra(std::string_view chave) {
    pularBrancos();
    if (t_.size() - i_ < chave.size()) return false;
    for (std::size_t k = 0; k < chave.size(); ++k) {
      char c = t_[i_ + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != chave[k]) return false;
    }
    const std::size_t depois = i_ + chave.size();
    // The keyword must end where the name would: "Selected" is a table, not SELECT. The test on
    // chave.back() exempts "*", so that "SELECT *FROM T" is still read.
    if (depois < t_.size() && letraDeNome(t_[depois]) && letraDeNome(chave.back())) return false;
    i_ = depois;
    return true;
  }

  // Reads a bare or double-quoted name. A doubled quote inside stands for one, and an unclosed
  // quote gives nullopt. "" yields an empty string, which callers have to refuse themselves.
  std::optional<std::string> nome() {
    pularBrancos();
    if (fim()) return std::nullopt;
    if (t_[i_] == '"') {
      std::string n;
      for (std::size_t k = i_ + 1; k < t_.size(); ++k) {
        if (t_[k] == '"') {
          if (k + 1 < t_.size() && t_[k + 1] == '"') {
            n += '"';
            ++k;
            continue;
          }
          i_ = k + 1;
          return n;
        }
        n += t_[k];
      }
      return std::nullopt;
    }
    const std::size_t inicio = i_;
    while (i_ < t_.size() && letraDeNome(t_[i_])) ++i_;
    if (i_ == inicio) return std::nullopt;
    return std::string(t_.substr(inicio, i_ - inicio));
  }

 private:
  std::string_view t_;
  std::size_t i_ = 0;
};

// The condition goes inside "WHERE (...)": it must not close that bracket early nor hold a
// second statement, whatever its string literals contain.
bool condicaoFechada(std::string_view c) {
  int nivel = 0;
  char aspa = 0;
  for (char ch : c) {
    if (aspa) {
      // A doubled quote inside a literal closes it and reopens it at once, so 'D''Ávila' needs no
      // special case.
      if (ch == aspa) aspa = 0;
      continue;
    }
    if (ch == '\'' || ch == '"' || ch == '`')
      aspa = ch;
    else if (ch == '(')
      ++nivel;
    else if (ch == ')' && --nivel < 0)
      return false;
    else if (ch == ';')
      return false;
  }
  return nivel == 0 && aspa == 0;
}

std::string_view semBrancosNasPontas(std::string_view s) {
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

Fonte lerFonte(std::string_view fonte) {
  std::string_view texto = semBrancosNasPontas(fonte);
  if (texto.empty()) recusar(fonte, "vazia");

  Leitor leitor(texto);
  if (!leitor.palavra("SELECT")) {
    Leitor soNome(texto);
    auto nome = soNome.nome();
    soNome.pularBrancos();
    // The name must be the whole text: a bare name with a space, or one followed by ";", is
    // refused, while "Order Details" in double quotes passes.
    if (!nome || nome->empty() || !soNome.fim()) recusar(fonte, "nome de tabela inválido");
    return Fonte{*nome, std::nullopt};
  }
  if (!leitor.palavra("*") || !leitor.palavra("FROM")) recusar(fonte, "esperado SELECT * FROM");
  auto tabela = leitor.nome();
  if (!tabela || tabela->empty()) recusar(fonte, "falta o nome da tabela");

  leitor.pularBrancos();
  std::string_view resto = leitor.resto();
  // Drops a single final semicolon. Another one left outside quotes makes condicaoFechada refuse
  // the condition.
  if (!resto.empty() && resto.back() == ';') resto.remove_suffix(1);
  resto = semBrancosNasPontas(resto);
  if (resto.empty()) return Fonte{*tabela, std::nullopt};

  Leitor onde(resto);
  if (!onde.palavra("WHERE")) recusar(fonte, "só WHERE pode seguir o nome da tabela");
  onde.pularBrancos();
  const std::string_view condicao = onde.resto();
  if (condicao.empty()) recusar(fonte, "WHERE sem condição");
  if (!condicaoFechada(condicao)) recusar(fonte, "condição mal formada");
  return Fonte{*tabela, std::string(condicao)};
}

}  // namespace engine::detalhe

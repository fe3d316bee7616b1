#include "PgCondicao.h"

#include <optional>

#include "Contem.h"
#include "Conversao.h"
#include "PgValores.h"

namespace engine::detalhe {
namespace {

[[noreturn]] void recusar(const std::string& condicao, const std::string& porque) {
  throw EngineError("A condição \"" + condicao + "\" não é uma que o programa use (" + porque + ")",
                    EngineError::kUnsupportedSource);
}

struct Token {
  enum Tipo { Fim, Nome, Numero, Texto, Simbolo } tipo = Fim;
  std::string texto;
  bool citado = false;  // a name in quotes or brackets: never a keyword
};

bool comecaNome(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool continuaNome(unsigned char c) { return comecaNome(c) || (c >= '0' && c <= '9'); }
bool digito(char c) { return c >= '0' && c <= '9'; }

std::string maiusculas(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::vector<Token> tokens(const std::string& t) {
  std::vector<Token> saida;
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (comecaNome(static_cast<unsigned char>(c))) {
      const std::size_t inicio = i;
      while (i < t.size() && continuaNome(static_cast<unsigned char>(t[i]))) ++i;
      saida.push_back({Token::Nome, t.substr(inicio, i - inicio)});
    } else if (c == '"' || c == '[') {
      const char fecha = c == '"' ? '"' : ']';
      std::string nome;
      for (++i;; ++i) {
        if (i >= t.size()) recusar(t, "nome sem fim");
        if (t[i] == fecha) {
          if (fecha == '"' && i + 1 < t.size() && t[i + 1] == '"') {
            nome += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        nome += t[i];
      }
      saida.push_back({Token::Nome, nome, true});
    } else if (c == '\'') {
      std::string texto;
      for (++i;; ++i) {
        if (i >= t.size()) recusar(t, "texto sem fim");
        if (t[i] == '\'') {
          if (i + 1 < t.size() && t[i + 1] == '\'') {
            texto += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        texto += t[i];
      }
      saida.push_back({Token::Texto, texto});
    } else if (digito(c) || (c == '.' && i + 1 < t.size() && digito(t[i + 1]))) {
      const std::size_t inicio = i;
      while (i < t.size() && digito(t[i])) ++i;
      if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && digito(t[i])) ++i;
      }
      if (i < t.size() && continuaNome(static_cast<unsigned char>(t[i]))) {
        recusar(t, "número mal escrito");
      }
      saida.push_back({Token::Numero, t.substr(inicio, i - inicio)});
    } else {
      static const char* kSimbolos[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", "-"};
      bool achou = false;
      for (const char* s : kSimbolos) {
        const std::string_view sv(s);
        if (t.compare(i, sv.size(), sv) == 0) {
          saida.push_back({Token::Simbolo, std::string(sv)});
          i += sv.size();
          achou = true;
          break;
        }
      }
      if (!achou) recusar(t, std::string("símbolo \"") + c + "\"");
    }
  }
  saida.push_back({});
  return saida;
}

// One side of a comparison: a field, or a literal in PostgreSQL's text input form.
struct Termo {
  bool ehCampo = false;
  std::string sql;                   // the quoted field, or the literal as it may stand in SQL
  std::optional<std::string> valor;  // a literal's text (nullopt: NULL)
  bool ehNumero = false, ehTexto = false;
};

class Tradutor {
 public:
  Tradutor(const std::string& condicao, const Tabela& tabela)
      : condicao_(condicao), tabela_(tabela), t_(tokens(condicao)) {}

  SqlDoServidor traduzir() {
    std::string sql = ou();
    if (atual().tipo != Token::Fim) recusar(condicao_, "sobra \"" + atual().texto + "\"");
    return SqlDoServidor{std::move(sql), std::move(parametros_)};
  }

 private:
  const Token& atual() const { return t_[i_]; }
  bool palavra(const char* p) {
    if (atual().tipo == Token::Nome && !atual().citado && maiusculas(atual().texto) == p) {
      ++i_;
      return true;
    }
    return false;
  }
  bool simbolo(const char* s) {
    if (atual().tipo == Token::Simbolo && atual().texto == s) {
      ++i_;
      return true;
    }
    return false;
  }

  std::string ou() {
    std::string sql = e();
    while (palavra("OR")) sql = "(" + sql + ") OR (" + e() + ")";
    return sql;
  }
  std::string e() {
    std::string sql = nao();
    while (palavra("AND")) sql = "(" + sql + ") AND (" + nao() + ")";
    return sql;
  }
  std::string nao() {
    if (palavra("NOT")) return "NOT (" + nao() + ")";
    return comparacao();
  }

  std::string comparacao() {
    if (simbolo("(")) {
      std::string dentro = ou();
      if (!simbolo(")")) recusar(condicao_, "falta \")\"");
      return "(" + dentro + ")";
    }
    Termo a = termo();
    if (palavra("IS")) {
      const bool negado = palavra("NOT");
      if (!palavra("NULL")) recusar(condicao_, "IS sem NULL");
      return emSql(a, false) + (negado ? " IS NOT NULL" : " IS NULL");
    }
    static const char* kOperadores[] = {"=", "<>", "!=", "<=", ">=", "<", ">"};
    for (const char* op : kOperadores) {
      if (simbolo(op)) {
        Termo b = termo();
        const bool comCampo = a.ehCampo || b.ehCampo;
        const std::string sa = emSql(a, comCampo), sb = emSql(b, comCampo);
        return sa + " " + (std::string(op) == "!=" ? "<>" : op) + " " + sb;
      }
    }
    // A field alone is a yes/no test; a literal alone is true or false.
    if (a.ehCampo) return a.sql;
    if (a.ehNumero) return "(" + a.sql + " <> 0)";
    return emSql(a, false);
  }

  Termo termo() {
    const Token tk = atual();
    Termo r;
    if (tk.tipo == Token::Simbolo && tk.texto == "-") {
      ++i_;
      if (atual().tipo != Token::Numero) recusar(condicao_, "\"-\" sem número");
      r.ehNumero = true;
      r.valor = "-" + atual().texto;
      r.sql = *r.valor;
      ++i_;
      return r;
    }
    ++i_;
    switch (tk.tipo) {
      case Token::Numero:
        r.ehNumero = true;
        r.valor = tk.texto;
        r.sql = tk.texto;
        return r;
      case Token::Texto:
        r.ehTexto = true;
        r.valor = tk.texto;
        return r;
      case Token::Nome: {
        const std::string chave = tk.citado ? "" : maiusculas(tk.texto);
        if (chave == "TRUE" || chave == "FALSE") {
          r.valor = chave == "TRUE" ? "true" : "false";
          r.sql = chave;
          return r;
        }
        if (chave == "NULL") {
          r.sql = "NULL";
          return r;
        }
        const int i = indiceDoCampo(tabela_.campos, tk.texto);
        if (i < 0) recusar(condicao_, "o campo \"" + tk.texto + "\" não existe");
        r.ehCampo = true;
        r.sql = entreAspas(tabela_.campos[static_cast<std::size_t>(i)].nome);
        return r;
      }
      default:
        recusar(condicao_, tk.tipo == Token::Fim ? "termina cedo" : "\"" + tk.texto + "\"");
    }
  }

  // Beside a field, a literal is a parameter whose type the server takes from the field.
  // Between literals, numbers and yes/no stand as they are and texts are typed parameters.
  std::string emSql(const Termo& t, bool comCampo) {
    if (t.ehCampo || !t.valor) return t.sql;
    if (comCampo) return parametro(*t.valor);
    if (t.ehTexto) return parametro(*t.valor) + "::text";
    return t.sql;
  }
  std::string parametro(const std::string& valor) {
    parametros_.push_back(valor);
    return "$" + std::to_string(parametros_.size());
  }

  const std::string& condicao_;
  const Tabela& tabela_;
  std::vector<Token> t_;
  std::size_t i_ = 0;
  Parametros parametros_;
};

const Campo& campoDe(const Tabela& tabela, const std::string& nome, int* indice = nullptr) {
  const int i = indiceDoCampo(tabela.campos, nome);
  if (i < 0) {
    throw EngineError("O campo \"" + nome + "\" não existe na tabela \"" + tabela.nome + "\"",
                      EngineError::kNoSuchField);
  }
  if (indice) *indice = i;
  return tabela.campos[static_cast<std::size_t>(i)];
}

class Compilador {
 public:
  Compilador(const Tabela& tabela, int primeiro) : tabela_(tabela), primeiro_(primeiro) {}

  FiltroDoServidor compilar(const Condition& c) {
    FiltroDoServidor f;
    std::optional<std::string> sql = parte(c);
    f.nunca = !sql;
    f.exata = exata_;
    if (sql) f.sql = SqlDoServidor{*sql, std::move(parametros_)};
    f.campos = std::move(campos_);
    return f;
  }

 private:
  // nullopt: no row can match.
  std::optional<std::string> parte(const Condition& c) {
    switch (c.op()) {
      case Condition::Op::Equals: {
        int indice = 0;
        const Campo& campo = campoDe(tabela_, c.field(), &indice);
        usar(indice);
        const auto valor = paraOCampo(campo, c.value());
        if (!valor) return std::nullopt;
        if (valor->isNull()) return entreAspas(campo.nome) + " IS NULL";
        parametros_.push_back(textoDoParametro(*valor));
        return entreAspas(campo.nome) + " = $" +
               std::to_string(primeiro_ + static_cast<int>(parametros_.size()) - 1);
      }
      case Condition::Op::Contains: {
        int indice = 0;
        const Campo& campo = campoDe(tabela_, c.field(), &indice);
        usar(indice);
        exata_ = false;
        return entreAspas(campo.nome) + " IS NOT NULL";
      }
      case Condition::Op::Never:
        return std::nullopt;
      case Condition::Op::And: {
        auto a = parte(c.left());
        auto b = parte(c.right());
        if (!a || !b) return std::nullopt;
        return "(" + *a + ") AND (" + *b + ")";
      }
      case Condition::Op::Or: {
        auto a = parte(c.left());
        auto b = parte(c.right());
        if (!a) return b;
        if (!b) return a;
        return "(" + *a + ") OR (" + *b + ")";
      }
    }
    return std::nullopt;
  }

  void usar(int indice) {
    for (int c : campos_) {
      if (c == indice) return;
    }
    campos_.push_back(indice);
  }

  const Tabela& tabela_;
  int primeiro_;
  bool exata_ = true;
  Parametros parametros_;
  std::vector<int> campos_;
};

const Value& valorDoCampo(const Tabela& tabela, const std::vector<int>& campos,
                          const std::vector<Value>& valores, const std::string& nome) {
  static const Value kNulo;
  const int indice = indiceDoCampo(tabela.campos, nome);
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (campos[i] == indice) return valores[i];
  }
  return kNulo;
}

}  // namespace

SqlDoServidor traduzirFonte(const std::string& condicao, const Tabela& tabela) {
  return Tradutor(condicao, tabela).traduzir();
}

FiltroDoServidor compilarParaServidor(const Condition& condicao, const Tabela& tabela,
                                      int primeiro) {
  return Compilador(tabela, primeiro).compilar(condicao);
}

bool atende(const Condition& c, const Tabela& tabela, const std::vector<int>& campos,
            const std::vector<Value>& valores) {
  switch (c.op()) {
    case Condition::Op::Equals: {
      const Value& v = valorDoCampo(tabela, campos, valores, c.field());
      const auto esperado = paraOCampo(
          tabela.campos[static_cast<std::size_t>(indiceDoCampo(tabela.campos, c.field()))],
          c.value());
      if (!esperado) return false;
      if (esperado->isNull()) return v.isNull();
      return !v.isNull() && v == *esperado;
    }
    case Condition::Op::Contains: {
      const Value& v = valorDoCampo(tabela, campos, valores, c.field());
      if (v.isNull()) return false;
      return contemSemCaixa(v.toText(), c.value().toText());
    }
    case Condition::Op::Never:
      return false;
    case Condition::Op::And:
      return atende(c.left(), tabela, campos, valores) &&
             atende(c.right(), tabela, campos, valores);
    case Condition::Op::Or:
      return atende(c.left(), tabela, campos, valores) ||
             atende(c.right(), tabela, campos, valores);
  }
  return false;
}

}  // namespace engine::detalhe

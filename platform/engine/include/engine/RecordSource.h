#pragma once

#include <string_view>

#include "engine/Query.h"

namespace engine {

// A record navigator's RecordSource, as a form describes it, read into the query it names: a
// table's name (quoted or not), or "SELECT * FROM <table> [WHERE <condition>][;]" with
// keywords in any case, where the condition joins with AND comparisons of a field (a name, or
// one in double quotes) with a literal: = >= < with a whole number, a 'text' ('' for a quote)
// or True/False; a comparison of two numbers ("0=1") is the condition itself. EngineError
// kUnsupportedSource for anything else.
Query parseRecordSource(std::string_view source);

}  // namespace engine

/*
 * Converts the whole string with boost::lexical_cast, letting its exception escape.
 */
#include "game/shell/StringToFloat.h"

#include <boost/lexical_cast.hpp>

float StringToFloat(const std::string& text) {
    return boost::lexical_cast<float>(text);
}
